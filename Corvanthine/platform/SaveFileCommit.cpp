#include "platform/SaveFileCommit.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString discard(QSaveFile& file, const QString& reason) {
    file.cancelWriting();
    file.commit(); // removes the new file
    return reason;
}

} // namespace

std::optional<QString> commitSaveFile(QSaveFile& file) {
    // A flush that gets only part of the buffer onto the disk keeps the rest and gives no reason
    // (Qt 6.4); the second one writes the rest, or fails with the system's reason.
    if (!file.flush() && !file.flush())
        return discard(file, file.errorString());
    if (::fdatasync(file.handle()) != 0)
        return discard(file, QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
