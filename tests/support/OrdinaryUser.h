#pragma once

#include <QString>
#include <sys/types.h>
#include <vector>

// While it lives, what this process does with files is checked as an ordinary user's would be, so
// that a test can meet a file its user may not write. The permission bits stop no write of root's:
// run as root, the process acts as the user and group "nobody" (65534) meanwhile, with no further
// groups, and is root again afterwards. Run as another user, it changes nothing.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

    // Whether the permission bits now apply; if not, why (this system lets root act as no one else).
    bool isActive() const { return m_problem.isEmpty(); }
    const QString& problem() const { return m_problem; }

    // Gives `path`, and everything in it, to the user the test is about to act as. Called before
    // acting as them, on what the test made as itself.
    static bool handOver(const QString& path);

private:
    QString m_problem;
    bool m_switched = false;
    std::vector<gid_t> m_groups;
};
