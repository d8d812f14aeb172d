#pragma once

#include "ExportDocument.h"

#include <QString>

class ModelContext;

// The steps of an export that need no window: the whole library taken for the export (see
// ExportDocument), with the log lines of its start; and those of the outcome once the file was
// written, or was not.
ExportDocument prepareBackupExport(const ModelContext& context);
void logExportSaved(const QString& filePath);
void logExportFailed(const QString& description);
