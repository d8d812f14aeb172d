#pragma once

#include "BackupFormat.h"

#include <QString>

class ModelContext;

// The steps of an export that need no window: the backup of the whole library, with its tags in
// natural name order and its prompts from the most recently updated (encodeBackup makes the bytes);
// and the log lines of the outcome once the bytes were written, or were not.
ExportedData prepareBackupExport(const ModelContext& context);
void logExportSaved(const QString& filePath);
void logExportFailed(const QString& description);
