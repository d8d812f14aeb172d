#pragma once

#include "logic/store/StoreError.h"

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

// Across the top of the main window while the library is shown but nothing is saved: the store file
// was found damaged, or the library was opened read-only (its folder, its store file or a journal file
// left beside it could not be written at start).
// It says what happened, that changes made now are not kept, and gives the way to the data folder.
// The library stays on show, and an open editor keeps what was typed.
class StoreNoticeBanner : public QFrame {
    Q_OBJECT

public:
    // Opens a folder in the desktop's file browser; the result is not acted on.
    using FolderOpener = std::function<bool(const QUrl&)>;

    // `storeFolderPath` is the folder holding the store ("app.Corvanthine" in the data folder).
    static StoreNoticeBanner* damaged(const StoreError& damage, const QString& storeFolderPath);
    // `reason` in the user's words ("The disk is full", "The store file “Corvanthine.store” is read-only").
    static StoreNoticeBanner* readOnly(const QString& reason, const QString& storeFolderPath);

    StoreNoticeBanner(const QString& title, const QString& text, const QString& details, const QString& storeFolderPath,
                      QWidget* parent = nullptr);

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
