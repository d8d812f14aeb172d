#pragma once

#include "logic/updates/VersionComparison.h"

#include <QString>
#include <QUrl>

// One release listed in an update feed.
struct AppcastItem {
    QString title;
    QString version;      // machine version (often a build number)
    QString shortVersion; // the version people see, when the feed gives one
    QUrl link;            // the release's web page
    QUrl releaseNotesLink;
    QUrl enclosureUrl; // the file itself; never fetched by us

    // The version people see, with the machine version as its build when both are given.
    ReleaseVersion releaseVersion() const {
        if (shortVersion.isEmpty())
            return {version, {}};
        return {shortVersion, version};
    }
    QString displayVersion() const { return shortVersion.isEmpty() ? version : shortVersion; }
    // The address a person opens to get this release: its page, else its notes, else its file.
    QUrl pageToOpen() const {
        for (const QUrl& candidate : {link, releaseNotesLink, enclosureUrl}) {
            if (!candidate.isEmpty())
                return candidate;
        }
        return {};
    }
};
