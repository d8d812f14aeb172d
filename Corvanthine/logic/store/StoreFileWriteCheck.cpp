#include "logic/store/StoreFileWriteCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file cannot be written, as the end of a sentence about one file or about several.
struct Refusal {
    QString one;
    QString several;

    bool operator==(const Refusal&) const = default;
};

std::optional<Refusal> refusalOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return std::nullopt; // not there: SQLite makes it, with the store file's mode
    // As the system would answer an open for writing by this process's user (root included).
    if (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0)
        return std::nullopt;
    const int error = errno;
    switch (error) {
    case EACCES:
        if (status.st_uid != ::geteuid())
            return Refusal{QStringLiteral("belongs to another user"), QStringLiteral("belong to another user")};
        return Refusal{QStringLiteral("is read-only"), QStringLiteral("are read-only")};
    case EROFS:
        return Refusal{QStringLiteral("is read-only"), QStringLiteral("are read-only")};
    case EPERM:
        return Refusal{QStringLiteral("is locked against changes"), QStringLiteral("are locked against changes")};
    default: {
        const QString reason =
            QStringLiteral("cannot be written (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
        return Refusal{reason, reason};
    }
    }
}

QString quotedName(const QString& path) {
    return QStringLiteral("“%1”").arg(QFileInfo(path).fileName());
}

} // namespace

std::optional<QString> StoreFileWriteCheck::whyNotWritable(const QString& storeFilePath) {
    if (const auto refusal = refusalOf(storeFilePath))
        return QStringLiteral("The store file %1 %2").arg(quotedName(storeFilePath), refusal->one);
    // Both journal files are named when both stand in the way for the same reason, so that one
    // repair is enough.
    QStringList blocked;
    std::optional<Refusal> first;
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = storeFilePath + suffix;
        const auto refusal = refusalOf(path);
        if (!refusal || (first && *refusal != *first))
            continue;
        first = refusal;
        blocked.append(quotedName(path));
    }
    if (!first)
        return std::nullopt;
    if (blocked.size() == 1)
        return QStringLiteral("The file %1 left by an earlier run %2").arg(blocked.first(), first->one);
    return QStringLiteral("The files %1 and %2 left by an earlier run %3")
        .arg(blocked.at(0), blocked.at(1), first->several);
}
