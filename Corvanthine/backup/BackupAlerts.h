#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class BackupTasks;
class DataExportImportViewModel;
class QMessageBox;
class QWidget;

// The alerts that tell the outcome of backup work: "Import Result" with the import's summary, and
// "Export failed: " with the reason. While a settings sheet is open, its data-management pane opens
// them over the sheet; an object of this class opens them over the window `host` gives when there is
// none (the sheet was closed while the work ran), and leaves them to the sheet when `host` gives none.
class BackupAlerts : public QObject {
    Q_OBJECT

public:
    BackupAlerts(BackupTasks& tasks, std::function<QWidget*()> host, QObject* parent = nullptr);

    // Window-modal over `over`'s window, looking like it; each is deleted once closed.
    static QMessageBox* openImportResult(QWidget* over, const QString& message);
    static QMessageBox* openExportFailed(QWidget* over, const QString& description);

    // The alerts this object opened, while they are shown.
    QMessageBox* importAlert() const { return m_importAlert; }
    QMessageBox* exportAlert() const { return m_exportAlert; }

private:
    std::function<QWidget*()> m_host;
    QPointer<QMessageBox> m_importAlert;
    QPointer<QMessageBox> m_exportAlert;
};
