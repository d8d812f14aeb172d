/*
 * Tests MenuBarContent, the tray menu, against a real UpdateManager that fetches its feed from a
 * LoopbackHttpServer. init gives every test a fresh settings file in a temporary folder and a
 * listening server whose URL becomes the feed. It also turns automatic checks off and builds an
 * updater with a 2 s transfer timeout; cleanup destroys the updater first, then the server, then
 * the settings. fakeShortcutText replaces the real shortcut formatting, so menu texts show the raw
 * stored modifier and key numbers.
 */
#include "LoopbackHttpServer.h"
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "app/MenuBarContent.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/updates/UpdateManager.h"
#include "ui/desktop/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <memory>

using namespace std::chrono_literals;
using Response = LoopbackHttpServer::Response;

namespace {

// The one path the server answers, appended to the server URL to form the feed address.
const QString feedPath = QStringLiteral("/updater/appcast.xml");

// Builds a minimal feed with a single item; its short version string decides the result, so "99.0"
// is offered as newer and "0.1" is not.
QByteArray appcastOffering(const QByteArray& version) {
    return "<?xml version='1.0' encoding='utf-8'?>\n"
           "<rss version='2.0' xmlns:u='urn:corvanthine:updates'><channel><title>Corvanthine</title>"
           "<item><u:shortVersionString>" +
           version + "</u:shortVersionString><u:version>1</u:version></item></channel></rss>";
}

// Shows what the menu passed, so the test sees both stored values arrive.
QString fakeShortcutText(qint64 modifiers, qint64 keyCode) {
    // For example, (1179648, 49) gives "1179648/49".
    return QStringLiteral("%1/%2").arg(modifiers).arg(keyCode);
}

QAction* action(const MenuBarContent& content, const char* name) {
    auto* found = content.menu()->findChild<QAction*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

} // namespace

class TestMenuBarContent : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Declared as a plain member, so it outlives every updater that points to it.
    QNetworkAccessManager m_network;
    std::unique_ptr<UpdateManager> m_updater;

    std::unique_ptr<MenuBarContent> makeContent(MenuBarContent::ShortcutText text = fakeShortcutText) {
        return std::make_unique<MenuBarContent>(*m_defaults, *m_updater, std::move(text));
    }

    bool checkAndWait() {
        QSignalSpy finished(m_updater.get(), &UpdateManager::checkFinished);
        return finished.wait(5000);
    }

private Q_SLOTS:
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_defaults = std::make_unique<UserDefaults>(m_folder->filePath(QStringLiteral("settings.ini")));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->listen());
        m_defaults->setValue(SettingsKeys::updateFeedURL, m_server->url(feedPath).toString());
        // With automatic checks off, the server only sees requests that a test itself causes.
        m_defaults->setValue(SettingsKeys::automaticallyCheckForUpdates, false);
        m_updater = std::make_unique<UpdateManager>(*m_defaults, &m_network);
        m_updater->setTransferTimeout(2s);
    }

    void cleanup() {
        // The updater goes first because it uses the settings, and the server goes before the
        // settings.
        m_updater.reset();
        m_server.reset();
        m_defaults.reset();
    }

    void itemsWithDefaultSettings() {
        auto content = makeContent();
        // The defaulted comparison checks text, separator and enabled state together.
        struct Item {
            QString text;
            bool separator;
            bool enabled;
            bool operator==(const Item&) const = default;
        };
        QList<Item> items;
        for (QAction* each : content->menu()->actions()) {
            items.append({each->text(), each->isSeparator(), each->isEnabled()});
            QVERIFY(each->shortcut().isEmpty());
        }
        // With no hotkey stored, the fake text shows the default values 1179648 and 49.
        const QList<Item> expected{{"Quick Access (1179648/49)", false, true}, {"", true, true},
                                   {"Open Corvanthine", false, true},          {"", true, true},
                                   {"Check for Updates", false, true},         {"", true, true},
                                   {"Quit Corvanthine", false, true}};
        QCOMPARE(items.size(), expected.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            QVERIFY2(items[i] == expected[i], qPrintable(QStringLiteral("item %1: %2").arg(i).arg(items[i].text)));
    }

    void shortcutTextFollowsTheSettings() {
        auto content = makeContent();
        QAction* quickAccess = action(*content, "quickAccessAction");

        // The four values ORed together are 131072 + 262144 + 524288 + 1048576 = 1966080, and the
        // menu text changes right after setValue.
        m_defaults->setValue(SettingsKeys::globalHotkeyModifiers, 0x40000 | 0x80000 | 0x20000 | 0x100000);
        QCOMPARE(quickAccess->text(), QStringLiteral("Quick Access (1966080/49)"));
        // A key code of 0 is shown as 0, not replaced by the default.
        m_defaults->setValue(SettingsKeys::globalHotkeyKeyCode, 0);
        QCOMPARE(quickAccess->text(), QStringLiteral("Quick Access (1966080/0)"));
        QCOMPARE(content->hotkeyDisplayString(), QStringLiteral("1966080/0"));

        // Removing both keys brings back the defaults shown in the first test.
        m_defaults->remove(SettingsKeys::globalHotkeyModifiers);
        m_defaults->remove(SettingsKeys::globalHotkeyKeyCode);
        QCOMPARE(quickAccess->text(), QStringLiteral("Quick Access (1179648/49)"));
    }

    void ampersandKeyIsShownAsItself() {
        auto content = makeContent([](qint64, qint64) { return QStringLiteral("Ctrl+&"); });
        QAction* quickAccess = action(*content, "quickAccessAction");
        // Doubled in the action text is what a menu draws as one "&" rather than as a mnemonic.
        QCOMPARE(quickAccess->text(), QStringLiteral("Quick Access (Ctrl+&&)"));
        QCOMPARE(content->hotkeyDisplayString(), QStringLiteral("Ctrl+&"));
    }

    void itemsAskForTheirActions_data() {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<int>("signalIndex"); // 0 quick access, 1 open main window, 2 quit
        QTest::newRow("quick access") << "quickAccessAction" << 0;
        QTest::newRow("open main window") << "openMainWindowAction" << 1;
        QTest::newRow("quit") << "quitAction" << 2;
    }

    void itemsAskForTheirActions() {
        QFETCH(QString, actionName);
        QFETCH(int, signalIndex);
        auto content = makeContent();
        QSignalSpy quickAccess(content.get(), &MenuBarContent::quickAccessRequested);
        QSignalSpy openMainWindow(content.get(), &MenuBarContent::openMainWindowRequested);
        QSignalSpy quit(content.get(), &MenuBarContent::quitRequested);

        // The row's QString is converted to the char pointer that the action helper takes.
        action(*content, qPrintable(actionName))->trigger();

        // Exactly one of the three spies may fire, the one chosen by the row.
        QCOMPARE(quickAccess.size(), signalIndex == 0 ? 1 : 0);
        QCOMPARE(openMainWindow.size(), signalIndex == 1 ? 1 : 0);
        QCOMPARE(quit.size(), signalIndex == 2 ? 1 : 0);
        // No menu item besides Check for Updates may contact the feed.
        QVERIFY(m_server->requests().isEmpty());
    }

    void updatesItemFollowsTheUpdater() {
        auto content = makeContent();
        QAction* updates = action(*content, "checkForUpdatesAction");

        Response slow = Response::ok(appcastOffering("99.0"), "application/xml");
        // The 300 ms delay keeps the check running long enough to see the item disabled while it
        // waits.
        slow.delayMs = 300;
        m_server->setResponse(feedPath, slow);
        // The spy is created before trigger so the end of the check cannot be missed.
        QSignalSpy finished(m_updater.get(), &UpdateManager::checkFinished);
        updates->trigger();
        QVERIFY(m_updater->isCheckingForUpdates());
        QVERIFY(!updates->isEnabled());
        QCOMPARE(updates->text(), QStringLiteral("Check for Updates"));

        QVERIFY(finished.wait(5000));
        // A single trigger must produce exactly one feed request.
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(updates->isEnabled());
        QCOMPARE(updates->text(), QStringLiteral("Check for Updates (Available!)"));

        // A later check that finds nothing newer takes the mark away.
        m_server->setResponse(feedPath, Response::ok(appcastOffering("0.1"), "application/xml"));
        updates->trigger();
        QVERIFY(finished.wait(5000));
        QCOMPARE(updates->text(), QStringLiteral("Check for Updates"));
        QVERIFY(updates->isEnabled());
    }

    void updatesItemIsOffWithoutAFeed() {
        // A build with its own feed address always has a feed, so the disabled state cannot occur
        // there.
        if (!UpdateManager::builtInFeedAddress().isEmpty())
            QSKIP("this build has a feed address of its own");
        const QString feed = m_defaults->stringValue(SettingsKeys::updateFeedURL);
        m_defaults->remove(SettingsKeys::updateFeedURL);
        // The updater is rebuilt after the removal so it starts with no feed at all.
        m_updater = std::make_unique<UpdateManager>(*m_defaults, &m_network);
        auto content = makeContent();
        QAction* updates = action(*content, "checkForUpdatesAction");
        QVERIFY(!updates->isEnabled());
        // A feed named later makes it usable.
        m_defaults->setValue(SettingsKeys::updateFeedURL, feed);
        // The item is enabled as soon as the setting is written, with no check needed.
        QVERIFY(updates->isEnabled());
    }

    void trayShowsTheMenuOrSaysThereIsNoTray() {
        auto content = makeContent();
        CapturedLog log;
        TrayIcon tray(content->menu());
        auto* systemTray = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(systemTray);
        QCOMPARE(systemTray->toolTip(), QStringLiteral("Corvanthine"));
        QCOMPARE(systemTray->contextMenu(), content->menu());
        QVERIFY(!systemTray->icon().isNull());

        tray.show();
        // Showing twice checks that a missing tray is reported only once, and not at all when a
        // tray exists.
        tray.show();
        const QStringList missing =
            log.messages().filter(QStringLiteral("No system tray available; the main window stays reachable"));
        QCOMPARE(missing.size(), tray.isAvailable() ? 0 : 1);

        // A plain click opens the menu, as a pull-down menu does.
        Q_EMIT systemTray->activated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY(content->menu()->isVisible());
        // Hidden so the open menu does not outlive the test.
        content->menu()->hide();
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestMenuBarContent)
#include "test_menu_bar_content.moc"
