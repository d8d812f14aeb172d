/*
 * Probes a folder by creating a uniquely named file in it, writing one page of zeros, syncing it,
 * then closing and unlinking it. The errno of the first step that fails is mapped to a refusal
 * kind.
 */
#include "logic/store/FolderWriteCheck.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace {

std::optional<FolderWriteCheck::Refusal> refusalOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return FolderWriteCheck::Refusal::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return FolderWriteCheck::Refusal::ReadOnly;
    default:
        return std::nullopt;
    }
}

// A page: a file system with room for a name but no block left refuses it.
constexpr size_t probeBytes = 4096;

} // namespace

std::optional<FolderWriteCheck::Refusal> FolderWriteCheck::whyNotWritable(const QString& folder) {
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    const int file = ::mkstemp(name.data());
    if (file < 0)
        return refusalOf(errno);
    const QByteArray bytes(qsizetype(probeBytes), '\0');
    const ssize_t written = ::write(file, bytes.constData(), probeBytes);
    // errno is read right after each call, before close and unlink can overwrite it.
    const int writeError = errno;
    // fsync runs only after a complete write, so a failed write is never reported as a sync error.
    const bool synced = written == ssize_t(probeBytes) && ::fsync(file) == 0;
    const int syncError = errno;
    ::close(file);
    ::unlink(name.constData());
    // A short write with no error, for example 1024 of 4096 bytes, is taken as a full disk.
    if (written != ssize_t(probeBytes))
        return written < 0 ? refusalOf(writeError) : Refusal::DiskFull;
    return synced ? std::nullopt : refusalOf(syncError);
}
