#pragma once

#include "logic/backup/ExportDocument.h"
#include "platform/FileChooser.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class BackupActionButton;
class DataExportImportViewModel;
class ModelContext;
class QMessageBox;

// The "Data Management" pane of the settings sheet: export the whole library to a backup file
// chosen in a save dialog, or import one chosen in an open dialog, each on its card with a button
// that shows when its work runs; a note on how an import matches records; and the "Import Result"
// alert after each import, or the "Export failed" one. The work, the busy flags and the result live in
// the application's BackupTasks, which outlast the pane and the sheet (see BackupPresenter for what
// is shown when the work ends after the pane has gone).
class DataExportImportView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto proposedFileName = "Corvanthine-Backup";

    // Without a chooser the desktop's dialogs are shown.
    DataExportImportView(ModelContext& context, DataExportImportViewModel& viewModel,
                         std::unique_ptr<FileChooser> chooser = {}, QWidget* parent = nullptr);
    ~DataExportImportView() override;

    // The save dialog of an export.
    static FileDialogRequest exportFileRequest();

    // The export: takes the library, then asks where to save it.
    void prepareExport();
    // The save dialog's outcome: the library is written to the chosen file (aside), or the failure
    // is logged and shown.
    void handleExportResult(const FileChoice& choice);
    // The open dialog's outcome: the first chosen file is imported.
    void handleImportSelection(const FileChoice& choice);

    BackupActionButton* exportButton() const { return m_exportButton; }
    BackupActionButton* importButton() const { return m_importButton; }
    // The library taken for the export, between its preparation and the save dialog's outcome.
    const std::optional<ExportDocument>& exportData() const { return m_exportData; }
    // The alerts while they are shown.
    QMessageBox* importAlert() const;
    QMessageBox* exportAlert() const;

private:
    void chooseImportFile();
    void showImportAlert(bool showing);

    ModelContext& m_context;
    DataExportImportViewModel& m_viewModel;
    std::unique_ptr<FileChooser> m_chooser;
    std::optional<ExportDocument> m_exportData;
    BackupActionButton* m_exportButton = nullptr;
    BackupActionButton* m_importButton = nullptr;
    QPointer<QMessageBox> m_importAlert;
    QPointer<QMessageBox> m_exportAlert;
};
