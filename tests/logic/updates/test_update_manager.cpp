/*
 * End-to-end tests of UpdateManager against a LoopbackHttpServer on this machine. Before each
 * test, init() makes fresh settings in a temporary folder and points the feed URL at the server's
 * path; each test then sets the server's answer and builds a manager. A finished check is reported
 * through checkFinished, whose arguments are an UpdateCheckResult and whether the user asked for
 * the check. The tests cover the outcomes of a user's check and overlapping checks. They also
 * cover state kept across checks, unusable feed addresses, and automatic checks scheduled from the
 * stored last-check time. Last come setting switches and destroying a manager mid-request.
 * cleanup() tears down the server, the settings and the folder, in that order.
 */
#include "LoopbackHttpServer.h"
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/updates/UpdateManager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <memory>

using namespace std::chrono_literals;
using Response = LoopbackHttpServer::Response;
using Outcome = UpdateCheckResult::Outcome;

namespace {

// The one path the server answers and the manager is pointed at; every recorded request is checked
// against it.
const QString feedPath = QStringLiteral("/updater/appcast.xml");

// Builds a complete feed around the given items; with no items it is still a valid channel.
QByteArray appcast(const QByteArray& items) {
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<rss version='2.0' xmlns:u='urn:corvanthine:updates'><channel><title>Corvanthine</title>" +
           items + "</channel></rss>";
}

// shortVersion becomes the display version and build goes into u:version; extra is placed inside
// the item, for example a link element.
QByteArray item(const QString& shortVersion, const QString& build, const QByteArray& extra = {}) {
    return "<item><u:shortVersionString>" + shortVersion.toUtf8() + "</u:shortVersionString>" + "<u:version>" +
           build.toUtf8() + "</u:version>" + extra + "</item>";
}

// Rows are built relative to the running program's own version, so "newer" and "same" stay true
// whatever version is built.
QString installed() {
    return UpdateManager::installedVersion().version;
}

QString installedBuild() {
    return UpdateManager::installedVersion().build;
}

} // namespace

// Registers Response with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Response)

class TestUpdateManager : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // One network access manager, shared by every UpdateManager a test creates; it outlives each
    // of them.
    QNetworkAccessManager m_network;

    // Settings with the loopback feed; automatic checks off unless a test turns them on.
    void prepare(bool automaticChecks = false) {
        // The settings go before their folder: they write their file as they go.
        m_defaults.reset();
        // A new temporary folder on every call, so a test that calls prepare() again starts from
        // empty settings.
        m_folder = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_folder->filePath(QStringLiteral("settings.ini")));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        // The server's address is plain HTTP on loopback, which the feed address rules accept.
        m_defaults->setValue(SettingsKeys::updateFeedURL, m_server->url(feedPath).toString());
        // Both values are stored before makeManager(), so the manager finds them when it is built;
        // an automatic check can start straight away.
        m_defaults->setValue(SettingsKeys::automaticallyCheckForUpdates, automaticChecks);
    }

    std::unique_ptr<UpdateManager> makeManager() {
        auto manager = std::make_unique<UpdateManager>(*m_defaults, &m_network);
        // A 400 ms transfer timeout makes the "server never answers" row fail quickly, well inside
        // the tests' 5 s waits.
        manager->setTransferTimeout(400ms);
        return manager;
    }

private Q_SLOTS:
    void init() { prepare(); }
    void cleanup() {
        // The server goes first; the settings go before their folder, for the same reason as in
        // prepare().
        m_server.reset();
        m_defaults.reset();
        m_folder.reset();
    }

    void userCheck_data() {
        QTest::addColumn<Response>("response");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("newVersion");
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QString>("reason"); // the start of it

        const QByteArray page = "<link>https://example.org/releases/99.0</link>";
        QTest::newRow("newer version") << Response::ok(appcast(item("99.0", "990", page)), "application/xml")
                                       << int(Outcome::UpdateAvailable) << "99.0"
                                       << QUrl("https://example.org/releases/99.0") << "";
        // The newest item is chosen by version: 99.1 wins although its build (2) is lower than
        // 99.0's (9) and it is not listed first. It has no link element, so the result's link is
        // empty.
        QTest::newRow("newest of several, without a link")
            << Response::ok(appcast(item("0.5", "5") + item("99.1", "2") + item("99.0", "9")))
            << int(Outcome::UpdateAvailable) << "99.1" << QUrl() << "";
        // Same version with the build one higher still counts as an update, because the build
        // breaks the tie.
        QTest::newRow("same version, newer build")
            << Response::ok(appcast(item(installed(), QString::number(installedBuild().toInt() + 1))))
            << int(Outcome::UpdateAvailable) << installed() << QUrl() << "";
        QTest::newRow("same version and build") << Response::ok(appcast(item(installed(), installedBuild())))
                                                << int(Outcome::UpToDate) << "" << QUrl() << "";
        QTest::newRow("only older versions") << Response::ok(appcast(item("0.9", "1") + item("0.1", "1")))
                                             << int(Outcome::UpToDate) << "" << QUrl() << "";
        // An empty feed means up to date, not a failure.
        QTest::newRow("feed lists nothing")
            << Response::ok(appcast({})) << int(Outcome::UpToDate) << "" << QUrl() << "";
        // The reason's prefix tells the two failures apart: "read" for a body that cannot be
        // parsed, "loaded" for an HTTP error.
        QTest::newRow("garbage body") << Response::ok("\x01\x02 this is not xml <<<") << int(Outcome::Failed) << ""
                                      << QUrl() << "The update feed could not be read: ";
        QTest::newRow("empty body") << Response::ok({}) << int(Outcome::Failed) << "" << QUrl()
                                    << "The update feed could not be read: ";
        QTest::newRow("not found") << Response::status(404) << int(Outcome::Failed) << "" << QUrl()
                                   << "The update feed could not be loaded: ";
        QTest::newRow("server error") << Response::status(500) << int(Outcome::Failed) << "" << QUrl()
                                      << "The update feed could not be loaded: ";
        // Only the shared prefix is checked, since an answer that is not HTTP could be reported
        // either way.
        QTest::newRow("answer is not http") << Response::raw("SSH-2.0-OpenSSH_9.2\r\n garbage\r\n\r\n")
                                            << int(Outcome::Failed) << "" << QUrl() << "The update feed could not ";
        QTest::newRow("server never answers")
            << Response::hang() << int(Outcome::Failed) << "" << QUrl() << "The update server did not answer in time.";
    }

    void userCheck() {
        QFETCH(Response, response);
        QFETCH(int, outcome);
        QFETCH(QString, newVersion);
        QFETCH(QUrl, link);
        QFETCH(QString, reason);

        m_server->setResponse(feedPath, response);
        auto manager = makeManager();
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        QSignalSpy changed(manager.get(), &UpdateManager::stateChanged);

        // The checking state turns on within the call, before any reply arrives.
        manager->checkForUpdates();
        QVERIFY(manager->isCheckingForUpdates());
        QVERIFY(!manager->canCheckForUpdates());
        QVERIFY(finished.wait(5000));

        const auto result = finished.first().at(0).value<UpdateCheckResult>();
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.installedVersion, installed());
        QCOMPARE(result.newVersion, newVersion);
        QCOMPARE(result.link, link);
        if (reason.isEmpty())
            QVERIFY2(result.reason.isEmpty(), qPrintable(result.reason));
        else
            QVERIFY2(result.reason.startsWith(reason), qPrintable(result.reason));
        // The second argument is true because the user asked for this check.
        QCOMPARE(finished.first().at(1).toBool(), true);

        QVERIFY(!manager->isCheckingForUpdates());
        QVERIFY(manager->canCheckForUpdates());
        QCOMPARE(manager->updateAvailable(), outcome == int(Outcome::UpdateAvailable));
        // The last-check date is valid only after an up-to-date result; an available update or a
        // failure leaves it invalid.
        QCOMPARE(manager->lastUpdateCheckDate().isValid(), outcome == int(Outcome::UpToDate));
        // Failures are reported through the result's reason, never through errorMessage.
        QVERIFY(manager->errorMessage().isEmpty());
        QVERIFY(changed.size() >= 2); // checking on, checking off
        // Every outcome stores a last-check time in the settings, failures included.
        QVERIFY(m_defaults->contains(SettingsKeys::lastUpdateCheckTime));

        // The network layer itself may retry a connection that closes without an answer.
        QVERIFY(!m_server->requests().isEmpty());
        for (const LoopbackHttpServer::Request& request : m_server->requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.path, feedPath);
        }
        // A short wait to confirm that a late reply or retry does not report a second time.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void secondCheckWhileCheckingDoesNothing() {
        Response slow = Response::ok(appcast({}));
        // The 200 ms delay keeps the first check running when the second call arrives.
        slow.delayMs = 200;
        m_server->setResponse(feedPath, slow);
        auto manager = makeManager();
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);

        manager->checkForUpdates();
        manager->checkForUpdates();
        QVERIFY(finished.wait(5000));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        // Only one request reached the server, so the second call neither reported nor fetched
        // anything.
        QCOMPARE(m_server->requests().size(), 1);

        // The check ended, so a new one starts.
        manager->checkForUpdates();
        QVERIFY(finished.wait(5000));
        QCOMPARE(m_server->requests().size(), 2);
    }

    void laterCheckClearsAvailability() {
        m_server->setResponse(feedPath, Response::ok(appcast(item("99.0", "1"))));
        auto manager = makeManager();
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        QSignalSpy available(manager.get(), &UpdateManager::updateAvailableChanged);
        manager->checkForUpdates();
        QVERIFY(finished.wait(5000));
        QVERIFY(manager->updateAvailable());
        // An available update leaves the last-check date invalid.
        QVERIFY(!manager->lastUpdateCheckDate().isValid());

        m_server->setResponse(feedPath, Response::ok(appcast(item("0.1", "1"))));
        manager->checkForUpdates();
        QVERIFY(finished.wait(5000));
        QVERIFY(!manager->updateAvailable());
        QVERIFY(manager->lastUpdateCheckDate().isValid());
        // updateAvailableChanged fired twice: once on, once off.
        QCOMPARE(available.size(), 2);

        // A failed check leaves the last known state alone.
        m_server->setResponse(feedPath, Response::status(503));
        const QDateTime lastDate = manager->lastUpdateCheckDate();
        manager->checkForUpdates();
        QVERIFY(finished.wait(5000));
        // Neither the date nor the availability changed, so the 503 left no trace in the state.
        QCOMPARE(manager->lastUpdateCheckDate(), lastDate);
        QCOMPARE(available.size(), 2);
    }

    void unusableFeedFailsWithItsReason_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("reason");
        QTest::newRow("none") << ""
                              << "No update feed is configured for this build of Corvanthine.";
        QTest::newRow("plain http") << "http://updates.example.org/appcast.xml"
                                    << "The update feed address must use HTTPS: http://updates.example.org/appcast.xml";
    }

    void unusableFeedFailsWithItsReason() {
        QFETCH(QString, configured);
        QFETCH(QString, reason);
        const bool none = configured.isEmpty();
        // With a built-in address, an empty setting falls back to it, so the "none" case cannot
        // arise in such a build.
        if (none && !UpdateManager::builtInFeedAddress().isEmpty())
            QSKIP("this build has a feed address of its own");

        m_defaults->setValue(SettingsKeys::updateFeedURL, configured);
        m_defaults->setValue(SettingsKeys::automaticallyCheckForUpdates, true);
        CapturedLog log;
        auto manager = makeManager();
        // Neither case schedules an automatic check, even though the setting is on.
        QVERIFY(!manager->nextAutomaticCheckTime().isValid()); // nothing to check automatically
        // A refused HTTP address still counts as a feed and can be checked; only a missing address
        // turns these off.
        QCOMPARE(manager->hasUpdateFeed(), !none);
        QCOMPARE(manager->canCheckForUpdates(), !none);
        // The stored choice stays as it was.
        QVERIFY(manager->automaticallyChecksForUpdates());
        // No address is how most builds come (updates come with the system's packages): said once, at
        // info level, and no failure. An address that cannot be used is one.
        const QString noFeedLine = QStringLiteral("No update feed is configured; updates are not looked for");
        QList<LogEntry> noFeedEntries;
        for (const LogEntry& entry : log.entries())
            if (entry.message == noFeedLine)
                noFeedEntries.append(entry);
        QCOMPARE(noFeedEntries.size(), none ? 1 : 0);
        if (none)
            QCOMPARE(noFeedEntries.first().level, LogLevel::Info);
        // A refused address is reported at construction through errorMessage, with a prefix; a
        // missing address gives no error message at all.
        QCOMPARE(manager->errorMessage(), none ? QString() : QStringLiteral("Failed to start updater: ") + reason);

        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        manager->checkForUpdates();
        // Starting a check clears the message left from construction.
        QVERIFY(manager->errorMessage().isEmpty());
        QCOMPARE(finished.size(), 0); // ends from the event loop, not inside the call
        QVERIFY(finished.wait(2000));
        const auto result = finished.first().at(0).value<UpdateCheckResult>();
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.reason, reason);
        QVERIFY(!manager->isCheckingForUpdates());
        QVERIFY(!manager->updateAvailable());
        QVERIFY(!manager->lastUpdateCheckDate().isValid());
        // In both cases the check fails without any request reaching the server.
        QVERIFY(m_server->requests().isEmpty());
    }

    void automaticCheckAtStart_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<qint64>("lastCheckAgo"); // seconds; -1: never checked
        QTest::addColumn<bool>("checksNow");
        QTest::addColumn<qint64>("nextInHours"); // -1: nothing scheduled
        // A check runs at once when none is recorded, and the next one is due 24 hours later.
        QTest::newRow("on, never checked") << true << qint64(-1) << true << qint64(24);
        // Checked an hour ago: nothing runs now, and the next check is due in the 23 hours left of
        // the day.
        QTest::newRow("on, checked an hour ago") << true << qint64(3600) << false << qint64(23);
        // More than a day old: a check runs now, and the next is a full 24 hours away.
        QTest::newRow("on, checked yesterday") << true << qint64(25 * 3600) << true << qint64(24);
        // A last-check time in the future does not delay things further: nothing runs now, and the
        // next check is 24 hours away rather than 29.
        QTest::newRow("on, last check in the future") << true << qint64(-5 * 3600) << false << qint64(24);
        QTest::newRow("off") << false << qint64(-1) << false << qint64(-1);
    }

    void automaticCheckAtStart() {
        QFETCH(bool, enabled);
        QFETCH(qint64, lastCheckAgo);
        QFETCH(bool, checksNow);
        QFETCH(qint64, nextInHours);

        prepare(enabled);
        m_server->setResponse(feedPath, Response::ok(appcast(item("99.0", "1"))));
        // Stored as an ISO date in UTC with milliseconds, shifted back by lastCheckAgo seconds.
        if (lastCheckAgo != -1)
            m_defaults->setValue(SettingsKeys::lastUpdateCheckTime,
                                 QDateTime::currentDateTimeUtc().addSecs(-lastCheckAgo).toString(Qt::ISODateWithMs));
        auto manager = makeManager();
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        QSignalSpy checking(manager.get(), &UpdateManager::isCheckingForUpdatesChanged);

        if (checksNow) {
            QVERIFY(finished.wait(5000));
            QCOMPARE(finished.first().at(1).toBool(), false); // automatic
            QVERIFY(manager->updateAvailable());
            QCOMPARE(checking.size(), 0); // automatic checks are not the user's check
        } else {
            // Gives a wrongly started check time to reach the server before the request count is
            // checked.
            QTest::qWait(300);
            QCOMPARE(finished.size(), 0);
        }
        QCOMPARE(m_server->requests().size(), checksNow ? 1 : 0);

        const QDateTime next = manager->nextAutomaticCheckTime();
        if (nextInHours < 0) {
            QVERIFY(!next.isValid());
        } else {
            QVERIFY(next.isValid());
            // Rounding to whole hours absorbs the seconds that pass during the test.
            const qint64 hours = qRound(QDateTime::currentDateTimeUtc().secsTo(next) / 3600.0);
            QCOMPARE(hours, nextInHours);
        }
    }

    void settingSwitchesAutomaticChecks() {
        // Marks a check as just done before the manager is built.
        m_defaults->setValue(SettingsKeys::lastUpdateCheckTime, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        auto manager = makeManager();
        QSignalSpy switched(manager.get(), &UpdateManager::automaticallyChecksForUpdatesChanged);
        QVERIFY(!manager->automaticallyChecksForUpdates());
        QVERIFY(!manager->nextAutomaticCheckTime().isValid());

        manager->setAutomaticallyChecksForUpdates(true);
        // The setter writes through to the stored settings.
        QVERIFY(m_defaults->boolValue(SettingsKeys::automaticallyCheckForUpdates, false));
        QVERIFY(manager->nextAutomaticCheckTime().isValid());
        QCOMPARE(switched.size(), 1);

        // Changed behind the manager's back, as a settings reset would.
        m_defaults->setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        // The manager follows a value changed straight in the settings, and also drops its
        // schedule.
        QVERIFY(!manager->nextAutomaticCheckTime().isValid());
        // The external change emits automaticallyChecksForUpdatesChanged as well.
        QCOMPARE(switched.size(), 2);

        manager->setAutomaticallyDownloadsUpdates(true);
        QVERIFY(manager->automaticallyDownloadsUpdates());
        QVERIFY(m_defaults->boolValue(SettingsKeys::automaticallyDownloadUpdates, false));
    }

    void defaultsAreAutomaticChecksOnAndDownloadsOff() {
        // With the key absent, automatic checks default to on; downloads default to off.
        m_defaults->remove(SettingsKeys::automaticallyCheckForUpdates);
        m_defaults->setValue(SettingsKeys::lastUpdateCheckTime, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        auto manager = makeManager();
        QVERIFY(manager->automaticallyChecksForUpdates());
        QVERIFY(!manager->automaticallyDownloadsUpdates());
        QVERIFY(manager->nextAutomaticCheckTime().isValid());
    }

    void userCheckJoinsARunningAutomaticCheck() {
        prepare(true);
        Response slow = Response::ok(appcast(item("0.1", "1")));
        slow.delayMs = 300;
        m_server->setResponse(feedPath, slow);
        auto manager = makeManager();
        QSignalSpy finished(manager.get(), &UpdateManager::checkFinished);
        // Waits until the automatic check's request has reached the server, so it is running when
        // the user asks.
        QVERIFY(m_server->waitForRequests(1));

        // The user's check joins the running automatic check: checking turns on, but no new
        // request is made.
        manager->checkForUpdates();
        QVERIFY(manager->isCheckingForUpdates());
        QVERIFY(finished.wait(5000));
        QTest::qWait(100);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toBool(), true); // the user hears of it
        // One request in all: the running check served both.
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!manager->isCheckingForUpdates());
    }

    void destroyedWhileChecking() {
        // The server never answers, so the request is still open when the manager is destroyed.
        m_server->setResponse(feedPath, Response::hang());
        auto manager = makeManager();
        manager->checkForUpdates();
        QVERIFY(m_server->waitForRequests(1));
        manager.reset();
        QTest::qWait(50); // nothing may arrive at the destroyed manager
    }
};

CORVANTHINE_TEST_MAIN(TestUpdateManager)
#include "test_update_manager.moc"
