/*
 * Makes a root process act as user and group 65534 while an OrdinaryUser lives. Only the effective
 * IDs change; the supplementary groups are saved in m_groups, cleared, and restored on the way
 * back. Run as any other user, every step returns at once.
 */
#include "OrdinaryUser.h"

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace {

constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

QString failed(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool giveAway(const QString& path) {
    // lchown changes a symlink itself, not its target, so nothing outside the tree is given away.
    return ::lchown(QFile::encodeName(path).constData(), nobodyUser, nobodyGroup) == 0;
}

} // namespace

OrdinaryUser::OrdinaryUser() {
    if (::geteuid() != 0)
        return;
    // A count of 0 asks only for the number of groups, which sizes the vector for the second call.
    const int count = ::getgroups(0, nullptr);
    m_groups.resize(size_t(std::max(count, 0)));
    if (count > 0 && ::getgroups(count, m_groups.data()) != count) {
        m_problem = failed("getgroups");
        return;
    }
    // The groups first: once the user is no longer root, they cannot be changed.
    if (::setgroups(0, nullptr) != 0) {
        m_problem = failed("setgroups");
        return;
    }
    // The group goes first: once the effective user is not root, setegid would be refused. On
    // failure the groups are restored and m_switched stays false.
    if (::setegid(nobodyGroup) != 0 || ::seteuid(nobodyUser) != 0) {
        m_problem = failed("seteuid(65534)");
        ::setegid(0);
        ::setgroups(m_groups.size(), m_groups.data());
        return;
    }
    m_switched = true;
}

OrdinaryUser::~OrdinaryUser() {
    if (!m_switched)
        return;
    // The real and saved user stay root, so the way back is open.
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0)
        qFatal("could not act as root again: %s", std::strerror(errno));
}

bool OrdinaryUser::handOver(const QString& path) {
    if (::geteuid() != 0)
        return true;
    bool handed = giveAway(path);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    // Every entry is tried even after a failure; one failure makes the result false.
    while (entries.hasNext())
        handed &= giveAway(entries.next());
    return handed;
}
