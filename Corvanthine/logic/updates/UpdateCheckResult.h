#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

// How one update check ended, as the user is told about it.
struct UpdateCheckResult {
    enum class Outcome { UpToDate, UpdateAvailable, Failed };

    Outcome outcome = Outcome::Failed;
    QString installedVersion; // the version running now
    QString newVersion;       // UpdateAvailable: the version people see
    QUrl link;                // UpdateAvailable: the page to open for it; may be empty
    QString reason;           // Failed: why, in a sentence the user can read

    static UpdateCheckResult upToDate(const QString& installed) { return {Outcome::UpToDate, installed, {}, {}, {}}; }
    static UpdateCheckResult updateAvailable(const QString& installed, const QString& version, const QUrl& link) {
        return {Outcome::UpdateAvailable, installed, version, link, {}};
    }
    static UpdateCheckResult failed(const QString& installed, const QString& reason) {
        return {Outcome::Failed, installed, {}, {}, reason};
    }

    bool operator==(const UpdateCheckResult&) const = default;
};

Q_DECLARE_METATYPE(UpdateCheckResult)
