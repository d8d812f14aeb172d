#pragma once

#include "logic/updates/UpdateCheckResult.h"
#include "logic/updates/UpdateFeedAddress.h"
#include "logic/updates/VersionComparison.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;
class UserDefaults;

// Checks the update feed and tells whether a newer version exists. It never downloads or runs
// anything: a found update is offered as a version and a page the user opens in the browser.
// A build without a feed address (the usual case: updates come with the system's packages) has
// nothing to check: it says so once in the log, and no check can be started.
//
// Automatic checks follow the "automaticallyCheckForUpdates" setting: while it is on, a check runs
// at start when the last one is a day old or more, and then once a day. Checks asked for by the user
// go through checkForUpdates(); every check ends with checkFinished().
class UpdateManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isCheckingForUpdates READ isCheckingForUpdates NOTIFY isCheckingForUpdatesChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
    Q_PROPERTY(bool updateInProgress READ updateInProgress NOTIFY updateInProgressChanged)
    Q_PROPERTY(bool hasUpdateFeed READ hasUpdateFeed NOTIFY stateChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY stateChanged)
    Q_PROPERTY(QDateTime lastUpdateCheckDate READ lastUpdateCheckDate NOTIFY lastUpdateCheckDateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates WRITE
                   setAutomaticallyDownloadsUpdates NOTIFY automaticallyDownloadsUpdatesChanged)

public:
    static constexpr std::chrono::seconds updateCheckInterval{86400};
    static constexpr std::chrono::milliseconds defaultTransferTimeout{30000};

    // `network` may be shared with the rest of the application; without one the manager makes its own.
    // Construction starts the updater: the feed address is checked and automatic checks are scheduled.
    explicit UpdateManager(UserDefaults& defaults, QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~UpdateManager() override;

    // A check the user asked for is running (automatic checks do not set it).
    bool isCheckingForUpdates() const { return m_isCheckingForUpdates; }
    // The last check that ended found a newer version.
    bool updateAvailable() const { return m_updateAvailable; }
    // Nothing is ever installed here, so this stays false; checks are refused while it is true.
    bool updateInProgress() const { return m_updateInProgress; }
    // A feed address is configured (in the settings or the build), usable or not.
    bool hasUpdateFeed() const;
    bool canCheckForUpdates() const { return hasUpdateFeed() && !m_isCheckingForUpdates && !m_updateInProgress; }
    // When a check last ended without finding an update in this run; invalid before that.
    QDateTime lastUpdateCheckDate() const { return m_lastUpdateCheckDate; }
    // Why the updater could not start (an address that cannot be used); empty when it started or has
    // no address to start with, and cleared by each check.
    QString errorMessage() const { return m_errorMessage; }

    // The stored "automaticallyCheckForUpdates" and "automaticallyDownloadUpdates". Downloads are
    // never made; the second flag is only kept, so settings written elsewhere stay as they were.
    bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool enabled);
    bool automaticallyDownloadsUpdates() const;
    void setAutomaticallyDownloadsUpdates(bool enabled);

    // The setting "updateFeedURL" when set, else the build's address.
    UpdateFeedAddress feedAddress() const;
    static QString builtInFeedAddress();
    // The version now running, as update feeds are compared with it.
    static ReleaseVersion installedVersion();

    // When the next automatic check is due; invalid while none is scheduled.
    QDateTime nextAutomaticCheckTime() const;
    // How long a transfer may stall before the check fails.
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }

public Q_SLOTS:
    // A check the user asked for; does nothing while one is running or an update is in progress.
    void checkForUpdates();

Q_SIGNALS:
    // Every check ends here once. `userInitiated` tells a check asked for by the user (whose result is
    // always shown) from an automatic one (shown only when it found an update).
    void checkFinished(const UpdateCheckResult& result, bool userInitiated);
    // Emitted after any of the observable properties changed.
    void stateChanged();
    void isCheckingForUpdatesChanged(bool checking);
    void updateAvailableChanged(bool available);
    void updateInProgressChanged(bool inProgress);
    void lastUpdateCheckDateChanged(const QDateTime& date);
    void errorMessageChanged(const QString& message);
    void automaticallyChecksForUpdatesChanged(bool enabled);
    void automaticallyDownloadsUpdatesChanged(bool enabled);

private:
    void startUpdater();
    void scheduleAutomaticCheck();
    void beginCheck();
    void handleReply(QNetworkReply* reply);
    void finishCheck(const UpdateCheckResult& result);
    void onSettingChanged(const QString& key);

    void setCheckingForUpdates(bool checking);
    void setUpdateAvailable(bool available);
    void setLastUpdateCheckDate(const QDateTime& date);
    void setErrorMessage(const QString& message);

    UserDefaults& m_defaults;
    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_automaticCheckTimer;
    std::chrono::milliseconds m_transferTimeout = defaultTransferTimeout;
    bool m_checkPending = false; // a check has been started and not yet ended
    bool m_userWaiting = false;  // the running check answers the user

    bool m_isCheckingForUpdates = false;
    bool m_updateAvailable = false;
    bool m_updateInProgress = false;
    QDateTime m_lastUpdateCheckDate;
    QString m_errorMessage;
};
