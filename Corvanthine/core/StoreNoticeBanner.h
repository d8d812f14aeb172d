#pragma once

#include "StoreError.h"

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

// Across the top of the main window once the store file is found damaged while the library is shown:
// what happened, that nothing more is written to the file (so changes made now are not kept), and
// the way to the data folder. The library stays on show, and an open editor keeps what was typed.
class StoreDamagedBanner : public QFrame {
    Q_OBJECT

public:
    // Opens a folder in the desktop's file browser; the result is not acted on.
    using FolderOpener = std::function<bool(const QUrl&)>;

    // `storeFolderPath` is the folder holding the store ("app.Corvanthine" in the data folder).
    StoreDamagedBanner(const StoreError& damage, const QString& storeFolderPath, QWidget* parent = nullptr);

    // Replaces the desktop's opener (tests pass their own).
    void setFolderOpener(FolderOpener opener);

public Q_SLOTS:
    void openDataFolder();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyAppearance();

    QString m_storeFolderPath;
    FolderOpener m_openFolder;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_openFolderButton;
};
