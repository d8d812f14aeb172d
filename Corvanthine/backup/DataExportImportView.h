#pragma once

#include "platform/FileChooser.h"

#include <QByteArray>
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
// alert after each import. The busy flags and the result live in the view model, which outlasts the
// pane as long as the settings sheet lives.
class DataExportImportView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto proposedFileName = "Corvanthine-Backup";

    // Without a chooser the desktop's dialogs are shown.
    DataExportImportView(ModelContext& context, DataExportImportViewModel& viewModel,
                         std::unique_ptr<FileChooser> chooser = {}, QWidget* parent = nullptr);
    ~DataExportImportView() override;

    // The export: builds the backup, encodes it aside, then asks where to save it.
    void prepareExport();
    // The save dialog's outcome: the bytes are written to the chosen file, or the failure is logged.
    void handleExportResult(const FileChoice& choice);
    // The open dialog's outcome: the first chosen file is imported.
    void handleImportSelection(const FileChoice& choice);

    BackupActionButton* exportButton() const { return m_exportButton; }
    BackupActionButton* importButton() const { return m_importButton; }
    // The encoded backup between its preparation and the save dialog's outcome.
    const std::optional<QByteArray>& exportData() const { return m_exportData; }
    // The "Import Result" alert while it is shown.
    QMessageBox* importAlert() const;

private:
    void chooseImportFile();
    void showImportAlert(bool showing);

    ModelContext& m_context;
    DataExportImportViewModel& m_viewModel;
    std::unique_ptr<FileChooser> m_chooser;
    std::optional<QByteArray> m_exportData;
    BackupActionButton* m_exportButton = nullptr;
    BackupActionButton* m_importButton = nullptr;
    QPointer<QMessageBox> m_importAlert;
};
