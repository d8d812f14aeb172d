#pragma once

#include <QString>

// Orders version texts such as "1.2", "1.2.0", "1.10b2" or "v2.0".
// Components are split at dots; a missing component counts as 0, so "1.2" equals "1.2.0". Inside a
// component, runs of digits compare as numbers and runs of letters case-insensitively; a component
// that stops where the other goes on with letters ("2" against "2b1") is the release and the newer.
// Returns a negative number when `a` is older than `b`, 0 when they are the same, positive when newer.
int compareVersions(const QString& a, const QString& b);

// A release as a feed describes it: the version people see and, optionally, the build number that
// tells two builds of the same version apart.
struct ReleaseVersion {
    QString version;
    QString build;
};

// Compares the versions first; the builds only break a tie, and only when both are known.
int compareReleases(const ReleaseVersion& a, const ReleaseVersion& b);
