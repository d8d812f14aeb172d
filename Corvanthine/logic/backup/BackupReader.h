#pragma once

#include "logic/backup/BackupFormat.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <variant>

class QIODevice;

// Why a backup file could not be read, in words a user can act on.
struct BackupReadError {
    QString description;
};

// What a backup file says of itself, besides its records.
struct BackupFileSummary {
    QString version;
    QDateTime exportedAt;
    qsizetype tagCount = 0;
    qsizetype promptCount = 0;
};

// Takes the records of a backup file while it is read, each once it is read whole, in file order
// (which need not put the tags first). The rest of the file may still refuse the whole read.
class BackupRecordSink {
public:
    virtual ~BackupRecordSink() = default;
    // Each returns why the reading is to stop, or nothing to go on.
    virtual std::optional<QString> takeTag(ExportedTag&& tag) = 0;
    virtual std::optional<QString> takePrompt(ExportedPrompt&& prompt) = 0;
};

// Reads a backup file from `device` as a stream, so that only one record at a time is held. Every
// key of every record is required; a missing key, a key given twice, a null, a value of another
// type, an identifier or a date not in its backup form refuses the whole file, and so does JSON that
// is not strictly well-formed (RapidJSON's reading: a control character in a text must be escaped,
// a surrogate escape must be a pair). The reason names the place: "prompts[2].versions[0].createdAt".
// Unknown keys are ignored; the contents are not cross-checked. `fileName` names the file when it
// cannot be read.
std::variant<BackupFileSummary, BackupReadError> readBackup(QIODevice& device, BackupRecordSink& sink,
                                                            const QString& fileName);

// Reads the bytes of a whole backup file at once.
std::variant<ExportedData, BackupReadError> decodeBackup(const QByteArray& bytes);
