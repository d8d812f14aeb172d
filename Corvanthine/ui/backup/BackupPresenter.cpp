/*
 * Shows backup outcomes when no pane took them. Three queued connections on BackupTasks each take
 * their outcome first and act only when there is one. A prepared export opens the save dialog and
 * passes the document and the choice to saveExport. An export failure or an import result opens an
 * alert over the widget m_host() returns. openAlert builds both kinds of alert, and the static
 * open functions are what DataExportImportView calls too, so both look the same.
 */
#include "ui/backup/BackupPresenter.h"

#include "logic/backup/BackupTasks.h"
#include "ui/backup/DataExportImportView.h"
#include "ui/kit/AlertSymbols.h"
#include "ui/kit/AlertTextWidth.h"
#include "ui/kit/SheetWindow.h"

#include <QDialogButtonBox>
#include <QMessageBox>

namespace {

QMessageBox* openAlert(QWidget* over, const QString& objectName, const QString& title, const QString& message) {
    // Parented to the window of `over`, not to `over` itself, and is deleted with that window.
    auto* alert = new QMessageBox(over->window());
    makeSheetWindow(alert);
    alert->setObjectName(objectName);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // An alert looks like the window it belongs to, in the dark appearance too.
    alert->setAttribute(Qt::WA_WindowPropagation);
    alert->setPalette(over->window()->palette());
    // Window-modal, and open() returns at once, so the caller is not blocked. The alert deletes
    // itself when closed, which turns the QPointer members that hold it to null.
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(title);
    alert->setTextFormat(Qt::RichText);
    // Escaped because the text format is rich, so a title holding '<' or '&' shows as written.
    alert->setText(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()));
    alert->setInformativeText(message);
    alert->setStandardButtons(QMessageBox::Ok);
    // The findChild lookup gets the box's standard buttons for useOwnButtonSymbols, and
    // fitAlertTextWidth then adjusts the text width, both before the alert opens.
    useOwnButtonSymbols(alert->findChild<QDialogButtonBox*>());
    fitAlertTextWidth(alert);
    alert->open();
    return alert;
}

} // namespace

BackupPresenter::BackupPresenter(BackupTasks& tasks, std::unique_ptr<FileChooser> chooser,
                                 std::function<QWidget*()> host, QObject* parent)
    : QObject(parent)
    , m_tasks(tasks)
    , m_chooser(std::move(chooser))
    , m_host(std::move(host)) {
    // Queued: a pane that is there takes each outcome first, as it comes.
    connect(
        &tasks, &BackupTasks::exportPrepared, this,
        [this] {
            // Empty when nothing is waiting, and then no dialog opens.
            if (auto document = m_tasks.takePreparedExport()) {
                // The document moves into shared ownership, so it lives in the callback until the
                // file choice arrives.
                auto shared = std::make_shared<ExportDocument>(std::move(*document));
                m_chooser->chooseSaveFile(
                    DataExportImportView::exportFileRequest(),
                    [this, shared](const FileChoice& choice) { m_tasks.saveExport(std::move(*shared), choice); });
            }
        },
        Qt::QueuedConnection);
    connect(
        &tasks, &BackupTasks::exportFailed, this,
        [this] {
            // Empty when there is no failure left to take, and then no alert opens.
            if (const auto description = m_tasks.takeExportFailure())
                m_exportAlert = openExportFailed(m_host(), *description);
        },
        Qt::QueuedConnection);
    connect(
        &tasks, &BackupTasks::importFinished, this,
        [this] {
            if (const auto result = m_tasks.takeImportResult())
                m_importAlert = openImportResult(m_host(), importResultMessage(result).value_or(QString()));
        },
        Qt::QueuedConnection);
}

BackupPresenter::~BackupPresenter() = default;

QMessageBox* BackupPresenter::openImportResult(QWidget* over, const QString& message) {
    return openAlert(over, QStringLiteral("importResultAlert"), QObject::tr("Import Result"), message);
}

QMessageBox* BackupPresenter::openExportFailed(QWidget* over, const QString& description) {
    return openAlert(over, QStringLiteral("exportFailedAlert"), QObject::tr("Export Data"),
                     QObject::tr("Export failed: ") + description);
}
