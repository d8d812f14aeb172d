#pragma once

#include "BackupFormat.h"

#include <QByteArray>
#include <QString>
#include <variant>

// Why a backup file could not be read, in words a user can act on.
struct BackupReadError {
    QString description;
};

// Reads the bytes of a backup file. Every key of every record is required; a missing key, a null, a
// value of another type, an identifier or a date not in its backup form fails the whole read, and
// nothing of the file is used then. Unknown keys are ignored; the contents are not cross-checked.
// The bytes are taken over and let go as soon as they are parsed, as a large file is held twice otherwise.
std::variant<ExportedData, BackupReadError> decodeBackup(QByteArray bytes);

// Reads the whole file at `filePath` and decodes it; the reason, naming the file, when it cannot be read.
std::variant<ExportedData, BackupReadError> readBackupFile(const QString& filePath);
