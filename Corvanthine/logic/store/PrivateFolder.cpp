/*
 * Sets modes with POSIX calls. create gives each missing folder 0700 at mkdir, tighten strips the
 * group and others bits from a folder and from the files directly in it, and createFileIfMissing
 * makes a 0600 file only where none exists.
 */
#include "logic/store/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr mode_t privateFolderMode = 0700;
constexpr mode_t privateFileMode = 0600;
constexpr mode_t groupAndOthers = 077;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Only a mode that lets group or others in is changed: a file the user made read-only stays so.
bool tightenEntry(const QByteArray& path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return false;
    if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode))
        return false;
    if ((status.st_mode & groupAndOthers) == 0)
        return false;
    // Masking with 07700 drops the file-type bits and the group and others bits but keeps the
    // owner and special bits, so st_mode 0100644 becomes 0600.
    return ::chmod(path.constData(), status.st_mode & 07700) == 0;
}

} // namespace

std::optional<QString> PrivateFolder::create(const QString& path) {
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    // The missing folders, innermost first.
    std::vector<QByteArray> missing;
    // Walks up until a path exists. For /a/b/c with only /a present, missing holds /a/b/c and then
    // /a/b, and the reverse loop creates /a/b first.
    for (QString folder = target; !folder.isEmpty() && folder != QDir::rootPath(); folder = QFileInfo(folder).path()) {
        struct stat status {};
        if (::stat(QFile::encodeName(folder).constData(), &status) == 0)
            break;
        missing.push_back(QFile::encodeName(folder));
    }
    for (auto folder = missing.crbegin(); folder != missing.crend(); ++folder) {
        // EEXIST is passed over, for example a folder made meanwhile by another process; the stat
        // below then checks that the target is a folder.
        if (::mkdir(folder->constData(), privateFolderMode) != 0 && errno != EEXIST)
            return systemReason(errno);
    }
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) != 0)
        return systemReason(errno);
    if (!S_ISDIR(status.st_mode))
        return systemReason(ENOTDIR);
    return std::nullopt;
}

int PrivateFolder::tighten(const QString& path) {
    int tightened = tightenEntry(QFile::encodeName(path)) ? 1 : 0;
    const QDir folder(path);
    // Files only, so subfolders are neither listed nor tightened; tightenEntry skips the
    // non-regular entries that System brings in.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries)
        tightened += tightenEntry(QFile::encodeName(folder.filePath(entry))) ? 1 : 0;
    return tightened;
}

void PrivateFolder::createFileIfMissing(const QString& filePath) {
    const int file =
        ::open(QFile::encodeName(filePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFileMode);
    if (file >= 0)
        ::close(file);
}
