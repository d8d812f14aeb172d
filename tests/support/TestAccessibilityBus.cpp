#include "TestAccessibilityBus.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr char launcher[] = "/usr/libexec/at-spi-bus-launcher";

// Starts `arguments` in the process group `group` (a new one, led by the process, when 0), with
// `addressPipe`, when given, as its file descriptor 3. It does not see the X display: the launcher
// would otherwise publish its bus on the display's root window, which other tests share.
pid_t spawnInGroup(const char* const* arguments, pid_t group, int addressPipe = -1) {
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0)
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, group);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Their notices (file limits, services started) are no part of the test's output.
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (addressPipe >= 0)
        posix_spawn_file_actions_adddup2(&files, addressPipe, 3);
    pid_t process = 0;
    if (posix_spawnp(&process, arguments[0], &files, &attributes, const_cast<char* const*>(arguments),
                     environment.data()) != 0)
        process = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return process;
}

// The first line the bus writes, within a few seconds.
QByteArray readAddress(int descriptor) {
    QByteArray address;
    pollfd readable{descriptor, POLLIN, 0};
    char byte = 0;
    while (!address.endsWith('\n') && poll(&readable, 1, 5000) > 0 && read(descriptor, &byte, 1) == 1)
        address.append(byte);
    return address.trimmed();
}

} // namespace

TestAccessibilityBus::TestAccessibilityBus() {
    int addressPipe[2];
    if (pipe(addressPipe) != 0) {
        m_error = QStringLiteral("Cannot make a pipe for the session bus's address");
        return;
    }
    const char* const sessionBus[] = {"dbus-daemon", "--session", "--nofork", "--print-address=3", nullptr};
    m_group = spawnInGroup(sessionBus, 0, addressPipe[1]);
    close(addressPipe[1]);
    const QByteArray address = m_group ? readAddress(addressPipe[0]) : QByteArray();
    close(addressPipe[0]);
    if (address.isEmpty()) {
        m_error = QStringLiteral("Cannot start a session bus: is dbus-daemon installed?");
        return;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    // Qt waits for it to appear on the session bus, so nothing waits here.
    const char* const accessibilityBus[] = {launcher, "--launch-immediately", nullptr};
    if (!spawnInGroup(accessibilityBus, m_group))
        m_error = QStringLiteral("Cannot start %1: is at-spi2-core installed?").arg(QString::fromLatin1(launcher));
}

TestAccessibilityBus::~TestAccessibilityBus() {
    if (m_group == 0)
        return;
    kill(-m_group, SIGTERM);
    while (waitpid(-m_group, nullptr, 0) > 0) {
    }
}
