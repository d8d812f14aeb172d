/*
 * Mounts a size-limited tmpfs over a test folder, inside a private mount namespace.
 * enterMountNamespace enters that namespace once per process, and its cached outcome is shared by
 * prepare() and every ScratchDisk. A namespace failure becomes each disk's m_problem, and an empty
 * m_problem means mounted. makeReadOnly and fill act on that mount, and the destructor detaches
 * it.
 */
#include "ScratchDisk.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString failed(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool writeFile(const char* path, const QByteArray& text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    // A short write counts as failure.
    const bool written = ::write(file, text.constData(), size_t(text.size())) == text.size();
    ::close(file);
    return written;
}

// Empty once this process has a mount namespace of its own, else why it cannot have one.
QString enterMountNamespace() {
    // A function-local static, so unshare runs at most once and later calls return the first
    // outcome.
    static const QString problem = [] {
        if (::geteuid() == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                return failed("unshare(CLONE_NEWNS)");
        } else {
            // Without root: a user namespace of its own, in which this user is root (it needs the
            // process to have one thread still).
            const QByteArray user = QByteArray::number(::geteuid());
            const QByteArray group = QByteArray::number(::getegid());
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            // setgroups must be denied before an unprivileged process may write gid_map; for uid
            // 1000 the uid map reads "0 1000 1", one ID with inside 0 mapping to it.
            if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", "0 " + user + " 1") ||
                !writeFile("/proc/self/gid_map", "0 " + group + " 1"))
                return failed("mapping the user into its namespace");
        }
        // The test's mounts are not passed on to the system's namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed("making the mounts private");
        return QString();
    }();
    return problem;
}

} // namespace

void ScratchDisk::prepare() {
    enterMountNamespace();
}

ScratchDisk::ScratchDisk(const QString& folder, qint64 bytes)
    : m_folder(folder)
    , m_problem(enterMountNamespace()) {
    if (!m_problem.isEmpty())
        return;
    // For bytes 1048576 this gives "size=1048576,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0)
        m_problem = failed("mount -t tmpfs");
}

ScratchDisk::~ScratchDisk() {
    // MNT_DETACH detaches at once even while files on the mount are still open.
    if (isMounted())
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool ScratchDisk::makeReadOnly() {
    // A remount replaces the mount flags, so nosuid and nodev are given again.
    return isMounted() && ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr,
                                  MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

bool ScratchDisk::fill(const QString& fillerPath) {
    if (!isMounted())
        return false;
    // O_TRUNC lets a second fill start from an empty filler.
    const int file = ::open(QFile::encodeName(fillerPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0)
        return false;
    const QByteArray page(4096, 'f');
    while (::write(file, page.constData(), size_t(page.size())) > 0) {
    }
    // errno is read straight after the loop, before close can change it; any error other than
    // ENOSPC gives false.
    const bool full = errno == ENOSPC;
    ::close(file);
    return full;
}
