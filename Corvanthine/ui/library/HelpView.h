#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

// The keyboard-shortcut sheet of the main window: a title, one row per shortcut and "Close", which
// Return presses too.
class HelpView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 450;

    // Over a parent the sheet is window-modal and takes the parent window's appearance.
    explicit HelpView(QWidget* parent = nullptr);

    // The rows as they are shown: what a shortcut does and its keys.
    static QList<QPair<QString, QString>> shortcutRows();
};
