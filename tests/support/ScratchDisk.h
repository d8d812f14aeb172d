#pragma once

#include "TestEnvironment.h"

#include <QString>

// A small file system (tmpfs) of the test's own, mounted over a folder, so that a test can make
// that folder read-only or its disk full, whichever user runs it (the permission bits stop no write
// of root's; a read-only mount and a full disk stop everyone's). The mount lives in a mount
// namespace of the test's own, entered on first use (as root, or else in a user namespace of its
// own), so that nothing of it is seen outside the test, and it goes with the test's process.
class ScratchDisk {
public:
    // Without root, the namespaces can only be entered while the process has one thread: a test
    // calls this first thing in its main, before the test runner starts its watchdog thread.
    static void prepare();

    ScratchDisk(const QString& folder, qint64 bytes);
    ~ScratchDisk();
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    // Whether the file system is mounted; if not, why (this system allows a test no mount).
    bool isMounted() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // Every later write fails with EROFS. Nothing may be open for writing on it.
    bool makeReadOnly();
    // Writes `fillerPath` (on this file system) until no byte is left: later writes fail with ENOSPC.
    bool fill(const QString& fillerPath);

private:
    QString m_folder;
    QString m_problem;
};

// CORVANTHINE_TEST_MAIN_WITH for a test that mounts scratch disks: the namespaces are entered first.
#define CORVANTHINE_SCRATCH_DISK_TEST_MAIN_WITH(AppType, TestObject)                                                   \
    int main(int argc, char** argv) {                                                                                  \
        ScratchDisk::prepare();                                                                                        \
        TestEnvironment environment;                                                                                   \
        AppType app(argc, argv);                                                                                       \
        TestObject test;                                                                                               \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
