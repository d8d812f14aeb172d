/*
 * Opens the window-modal alerts that report the outcome of backup work. Both public openers go
 * through openAlert, which parents the box to the host's top-level window, gives it that window's
 * palette and opens it without blocking. The constructor listens to the backup tasks and opens an
 * alert only when the host function returns a window, keeping a guarded pointer to each alert it
 * opened.
 */
#include "BackupAlerts.h"

#include "BackupTasks.h"
#include "library/SheetWindow.h"

#include <QMessageBox>

namespace {

QMessageBox* openAlert(QWidget* over, const QString& objectName, const QString& title, const QString& message) {
    auto* alert = new QMessageBox(over->window());
    // Presented as a sheet of the window it belongs to.
    makeSheetWindow(alert);
    alert->setObjectName(objectName);
    // Deleted on close, which clears the QPointer that holds it.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // An alert looks like the window it belongs to, in the dark appearance too.
    alert->setAttribute(Qt::WA_WindowPropagation);
    alert->setPalette(over->window()->palette());
    // open() below returns at once; only the parent window is blocked while the alert is up.
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(title);
    alert->setTextFormat(Qt::RichText);
    // The title is escaped before it goes into the bold markup, so any "<" or "&" in it shows as
    // written.
    alert->setText(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()));
    alert->setInformativeText(message);
    alert->setStandardButtons(QMessageBox::Ok);
    alert->open();
    return alert;
}

} // namespace

BackupAlerts::BackupAlerts(BackupTasks& tasks, std::function<QWidget*()> host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host)) {
    connect(&tasks, &BackupTasks::importFinished, this, [this](const ImportResult& result) {
        // When the host returns null, no alert is opened and the pointer keeps its old value.
        if (QWidget* host = m_host())
            m_importAlert = openImportResult(host, importResultMessage(result).value_or(QString()));
    });
    connect(&tasks, &BackupTasks::exportFailed, this, [this](const QString& description) {
        if (QWidget* host = m_host())
            m_exportAlert = openExportFailed(host, description);
    });
}

QMessageBox* BackupAlerts::openImportResult(QWidget* over, const QString& message) {
    return openAlert(over, QStringLiteral("importResultAlert"), QObject::tr("Import Result"), message);
}

QMessageBox* BackupAlerts::openExportFailed(QWidget* over, const QString& description) {
    return openAlert(over, QStringLiteral("exportFailedAlert"), QObject::tr("Export Data"),
                     QObject::tr("Export failed: ") + description);
}
