#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;

// What the main window shows in place of the library when the store could not be opened: the
// reason, what the user can try, the technical details on request, and two ways out (quitting and
// opening the data folder). It offers no retry.
class DataStoreErrorView : public QWidget {
    Q_OBJECT

public:
    // Opens a folder in the desktop's file browser; the result is not acted on.
    using FolderOpener = std::function<bool(const QUrl&)>;

    // `description` is the error's text for people, `technicalDetails` its full technical text, and
    // `storeFolderPath` the folder holding the store ("app.Corvanthine" in the data folder), empty when
    // no data folder is known.
    DataStoreErrorView(const QString& description, const QString& technicalDetails, const QString& storeFolderPath,
                       QWidget* parent = nullptr);

    // Whether the technical details are on show; false each time the screen is built.
    bool showingFileLocation() const { return m_showingFileLocation; }
    QString storeFolderPath() const { return m_storeFolderPath; }

    // Replaces the desktop's opener (tests pass their own).
    void setFolderOpener(FolderOpener opener);

public Q_SLOTS:
    void toggleTechnicalDetails();
    // Opens the store's folder in the file browser; does nothing without one. Nothing is created.
    void openApplicationSupportFolder();

Q_SIGNALS:
    // "Quit" was pressed (or Escape): the application should end.
    void quitRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Fonts, secondary colours and symbols follow the palette and font, so they are redone on a change.
    void applyAppearance();

    QString m_storeFolderPath;
    FolderOpener m_openFolder;
    bool m_showingFileLocation = false;

    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_solutionsTitle;
    QList<QLabel*> m_solutionSymbols;
    QList<QLabel*> m_solutionTexts;
    QPushButton* m_detailsButton;
    QWidget* m_details;
    QLabel* m_detailsTitle;
    QLabel* m_technicalDetails;
    QPushButton* m_quitButton;
    QPushButton* m_openFolderButton;
};
