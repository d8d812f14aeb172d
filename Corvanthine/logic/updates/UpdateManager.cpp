/*
 * Runs update checks against the feed and publishes their state as properties. A check starts from
 * the single-shot timer or from checkForUpdates(), and beginCheck() makes one network request.
 * handleReply() turns the reply into an UpdateCheckResult, and finishCheck() stores the check
 * time, updates the properties, reschedules the timer and emits checkFinished(). m_checkPending
 * keeps at most one check running, and m_userWaiting marks whether the user asked for it. Setting
 * changes arrive through onSettingChanged() and reschedule the timer.
 */
#include "logic/updates/UpdateManager.h"

#include "logic/log/Logger.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/updates/AppcastParser.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <cstdio>

namespace {

// An empty or malformed stored time gives an invalid QDateTime, which scheduleAutomaticCheck()
// treats as never checked.
QDateTime storedTime(const UserDefaults& defaults, const QString& key) {
    QDateTime time = QDateTime::fromString(defaults.stringValue(key), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : QDateTime();
}

} // namespace

UpdateManager::UpdateManager(UserDefaults& defaults, QNetworkAccessManager* network, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_network(network ? network : new QNetworkAccessManager(this)) {
    qRegisterMetaType<UpdateCheckResult>();
    m_automaticCheckTimer.setSingleShot(true);
    connect(&m_automaticCheckTimer, &QTimer::timeout, this, [this] {
        // A check the user started may already be running; it ends in finishCheck(), which starts
        // the timer again.
        if (!m_checkPending)
            beginCheck();
    });
    connect(&m_defaults, &UserDefaults::valueChanged, this, &UpdateManager::onSettingChanged);
    startUpdater();
}

UpdateManager::~UpdateManager() {
    if (m_reply) {
        // Disconnected before abort(), so a finished signal sent by the abort cannot reach
        // handleReply() during destruction.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void UpdateManager::startUpdater() {
    const UpdateFeedAddress feed = feedAddress();
    if (!feed.configured) {
        Logger::general().info(QStringLiteral("No update feed is configured; updates are not looked for"));
    } else if (!feed.ok()) {
        const QString text = QStringLiteral("Failed to start updater: ") + feed.error;
        setErrorMessage(text);
        // Also written to standard output and flushed at once, besides being set as errorMessage.
        std::fprintf(stdout, "%s\n", qPrintable(text));
        std::fflush(stdout);
    }
    // Runs in every case, because scheduleAutomaticCheck() itself stops the timer when checks are
    // off or the address is unusable.
    scheduleAutomaticCheck();
}

bool UpdateManager::automaticallyChecksForUpdates() const {
    return m_defaults.boolValue(SettingsKeys::automaticallyCheckForUpdates,
                                SettingsDefaults::automaticallyCheckForUpdates);
}

void UpdateManager::setAutomaticallyChecksForUpdates(bool enabled) {
    m_defaults.setValue(SettingsKeys::automaticallyCheckForUpdates, enabled);
}

bool UpdateManager::automaticallyDownloadsUpdates() const {
    return m_defaults.boolValue(SettingsKeys::automaticallyDownloadUpdates,
                                SettingsDefaults::automaticallyDownloadUpdates);
}

void UpdateManager::setAutomaticallyDownloadsUpdates(bool enabled) {
    m_defaults.setValue(SettingsKeys::automaticallyDownloadUpdates, enabled);
}

bool UpdateManager::hasUpdateFeed() const {
    return feedAddress().configured;
}

UpdateFeedAddress UpdateManager::feedAddress() const {
    return UpdateFeedAddress::resolve(m_defaults.stringValue(SettingsKeys::updateFeedURL), builtInFeedAddress());
}

QString UpdateManager::builtInFeedAddress() {
    return QString::fromUtf8(CORVANTHINE_UPDATE_FEED_URL);
}

ReleaseVersion UpdateManager::installedVersion() {
    return {QString::fromUtf8(CORVANTHINE_VERSION), QString::fromUtf8(CORVANTHINE_BUILD_NUMBER)};
}

QDateTime UpdateManager::nextAutomaticCheckTime() const {
    if (!m_automaticCheckTimer.isActive())
        return {};
    return QDateTime::currentDateTimeUtc().addMSecs(m_automaticCheckTimer.remainingTime());
}

void UpdateManager::onSettingChanged(const QString& key) {
    if (key == SettingsKeys::automaticallyCheckForUpdates) {
        Q_EMIT automaticallyChecksForUpdatesChanged(automaticallyChecksForUpdates());
        scheduleAutomaticCheck();
    } else if (key == SettingsKeys::automaticallyDownloadUpdates) {
        Q_EMIT automaticallyDownloadsUpdatesChanged(automaticallyDownloadsUpdates());
    } else if (key == SettingsKeys::updateFeedURL) {
        scheduleAutomaticCheck();
        // hasUpdateFeed and canCheckForUpdates depend on the address, so their shared notify
        // signal is sent.
        Q_EMIT stateChanged();
    }
}

// The next check is due a day after the last one, whichever way that one ended and whether or not the
// application ran in between; a clock set back never pushes it further than a day away.
void UpdateManager::scheduleAutomaticCheck() {
    if (!automaticallyChecksForUpdates() || !feedAddress().ok()) {
        m_automaticCheckTimer.stop();
        return;
    }
    const qint64 interval = std::chrono::milliseconds(updateCheckInterval).count();
    qint64 delay = 0;
    const QDateTime last = storedTime(m_defaults, SettingsKeys::lastUpdateCheckTime);
    if (last.isValid())
        delay = std::clamp<qint64>(interval - last.msecsTo(QDateTime::currentDateTimeUtc()), 0, interval);
    m_automaticCheckTimer.start(std::chrono::milliseconds(delay));
}

void UpdateManager::checkForUpdates() {
    // Repeated requests from the user do nothing until finishCheck() clears
    // m_isCheckingForUpdates.
    if (m_isCheckingForUpdates || m_updateInProgress)
        return;
    setCheckingForUpdates(true);
    setErrorMessage({});
    m_userWaiting = true;
    // An automatic check already under way answers the user too.
    if (!m_checkPending)
        beginCheck();
}

void UpdateManager::beginCheck() {
    m_checkPending = true;
    // No automatic check can fire during this one; finishCheck() starts the timer again.
    m_automaticCheckTimer.stop();
    const UpdateFeedAddress feed = feedAddress();
    if (!feed.ok()) {
        // Ended from the event loop, as a fetched feed would be, so callers never see it end inside the call.
        const UpdateCheckResult result = UpdateCheckResult::failed(installedVersion().version, feed.error);
        QMetaObject::invokeMethod(
            this, [this, result] { finishCheck(result); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(feed.url);
    // A stalled transfer ends with TimeoutError, which handleReply() reports as the server not
    // answering in time.
    request.setTransferTimeout(static_cast<int>(m_transferTimeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    QNetworkReply* reply = m_reply;
    // The lambda is given the reply itself rather than m_reply, which handleReply() clears before
    // it reads the reply.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleReply(reply); });
}

void UpdateManager::handleReply(QNetworkReply* reply) {
    // Scheduled first, so the reply is freed on every return path; it stays readable until control
    // returns to the event loop.
    reply->deleteLater();
    m_reply = nullptr;
    const QString installed = installedVersion().version;

    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError) {
        // Only the transfer time-out cancels a running check.
        finishCheck(UpdateCheckResult::failed(installed, QStringLiteral("The update server did not answer in time.")));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finishCheck(UpdateCheckResult::failed(installed, QStringLiteral("The update feed could not be loaded: ") +
                                                             reply->errorString()));
        return;
    }
    const AppcastParseResult feed = AppcastParser::parse(reply->readAll());
    if (!feed.ok()) {
        finishCheck(
            UpdateCheckResult::failed(installed, QStringLiteral("The update feed could not be read: ") + feed.error));
        return;
    }
    const AppcastItem* newest = AppcastParser::newest(feed.items);
    // With no versioned item, or none newer than the running version and build, the check counts
    // as up to date.
    if (newest && compareReleases(newest->releaseVersion(), installedVersion()) > 0)
        finishCheck(UpdateCheckResult::updateAvailable(installed, newest->displayVersion(), newest->pageToOpen()));
    else
        finishCheck(UpdateCheckResult::upToDate(installed));
}

void UpdateManager::finishCheck(const UpdateCheckResult& result) {
    m_checkPending = false;
    // Both flags are reset before the signal, so a slot connected to checkFinished() can start a
    // new check.
    const bool userInitiated = m_userWaiting;
    m_userWaiting = false;
    // Stored whatever the outcome, so the next automatic check is a day away after a failure too.
    m_defaults.setValue(SettingsKeys::lastUpdateCheckTime, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));

    switch (result.outcome) {
    case UpdateCheckResult::Outcome::UpToDate:
        setCheckingForUpdates(false);
        setUpdateAvailable(false);
        // Only an up-to-date result sets lastUpdateCheckDate and clears errorMessage; the other
        // outcomes leave both as they were.
        setLastUpdateCheckDate(QDateTime::currentDateTimeUtc());
        setErrorMessage({});
        break;
    case UpdateCheckResult::Outcome::UpdateAvailable:
        setUpdateAvailable(true);
        setCheckingForUpdates(false);
        break;
    case UpdateCheckResult::Outcome::Failed:
        setCheckingForUpdates(false);
        break;
    }
    // Rescheduled before the signal, so a slot that reads nextAutomaticCheckTime() sees the new
    // time.
    scheduleAutomaticCheck();
    Q_EMIT checkFinished(result, userInitiated);
}

void UpdateManager::setCheckingForUpdates(bool checking) {
    // Each setter emits its own signal, and stateChanged, only when the value actually changes.
    if (m_isCheckingForUpdates == checking)
        return;
    m_isCheckingForUpdates = checking;
    Q_EMIT isCheckingForUpdatesChanged(checking);
    Q_EMIT stateChanged();
}

void UpdateManager::setUpdateAvailable(bool available) {
    if (m_updateAvailable == available)
        return;
    m_updateAvailable = available;
    Q_EMIT updateAvailableChanged(available);
    Q_EMIT stateChanged();
}

void UpdateManager::setLastUpdateCheckDate(const QDateTime& date) {
    if (m_lastUpdateCheckDate == date)
        return;
    m_lastUpdateCheckDate = date;
    Q_EMIT lastUpdateCheckDateChanged(date);
    Q_EMIT stateChanged();
}

void UpdateManager::setErrorMessage(const QString& message) {
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged(message);
    Q_EMIT stateChanged();
}
