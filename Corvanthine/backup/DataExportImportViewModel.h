#pragma once

#include "BackupReader.h"
#include "ImportResult.h"

#include <QObject>
#include <optional>
#include <variant>

class ModelContext;

// The observable state of the settings' data-management pane, and the import of a backup file. The
// settings sheet makes a new one each time it opens, so an earlier import's result is never shown again.
class DataExportImportViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isExporting READ isExporting WRITE setExporting NOTIFY isExportingChanged)
    Q_PROPERTY(bool isImporting READ isImporting WRITE setImporting NOTIFY isImportingChanged)
    Q_PROPERTY(
        bool showingImportAlert READ showingImportAlert WRITE setShowingImportAlert NOTIFY showingImportAlertChanged)

public:
    explicit DataExportImportViewModel(QObject* parent = nullptr);

    bool isExporting() const { return m_isExporting; }
    void setExporting(bool exporting);
    bool isImporting() const { return m_isImporting; }
    void setImporting(bool importing);
    bool showingImportAlert() const { return m_showingImportAlert; }
    void setShowingImportAlert(bool showing);
    // The outcome of the last import; none until one ran.
    const std::optional<ImportResult>& importResult() const { return m_importResult; }
    void setImportResult(const ImportResult& result);

    // Reads the backup file at `filePath` and merges it into the context's library (see mergeBackup),
    // then saves. It returns at once: the file is read aside, and the outcome comes later in
    // importResult, with the alert raised and isImporting false again. The import is one unit of
    // work: when the file cannot be read or the save fails, nothing of it stays in the context and
    // every other pending change is left as it was. The context must outlive this view model.
    void importData(const QString& filePath, ModelContext& context);

Q_SIGNALS:
    void isExportingChanged(bool exporting);
    void isImportingChanged(bool importing);
    void showingImportAlertChanged(bool showing);
    void importResultChanged();

private:
    ImportResult mergeAndSave(std::variant<ExportedData, BackupReadError>& decoded, ModelContext& context);

    bool m_isExporting = false;
    bool m_isImporting = false;
    bool m_showingImportAlert = false;
    std::optional<ImportResult> m_importResult;
};
