#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class BackupTasks;
class FileChooser;
class QMessageBox;
class QWidget;

// What backup work needs to show once it has run, when no data-management pane took it (the settings
// sheet was closed meanwhile, or shows its other tab): the save dialog of a prepared export, the
// alert "Export failed: " with the reason, and the "Import Result" alert. Each is shown over the
// window `host` gives: the settings sheet when one is open, else the main window. The pane shows the
// same with the same functions while it is there, and takes the outcome first.
class BackupPresenter : public QObject {
    Q_OBJECT

public:
    BackupPresenter(BackupTasks& tasks, std::unique_ptr<FileChooser> chooser, std::function<QWidget*()> host,
                    QObject* parent = nullptr);
    ~BackupPresenter() override;

    // Window-modal over `over`'s window, looking like it; each is deleted once closed.
    static QMessageBox* openImportResult(QWidget* over, const QString& message);
    static QMessageBox* openExportFailed(QWidget* over, const QString& description);

    // The alerts this object opened, while they are shown.
    QMessageBox* importAlert() const { return m_importAlert; }
    QMessageBox* exportAlert() const { return m_exportAlert; }

private:
    BackupTasks& m_tasks;
    std::unique_ptr<FileChooser> m_chooser;
    std::function<QWidget*()> m_host;
    QPointer<QMessageBox> m_importAlert;
    QPointer<QMessageBox> m_exportAlert;
};
