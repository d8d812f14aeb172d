/*
 * Tests CorvanthineApp's start-up, its handling of a store file that cannot be opened, and the
 * main window's show and close cycle. Results are read through the app's accessors and the log
 * lines caught by CapturedLog. Each test builds a fresh app, and cleanup deletes the store folder,
 * so every test starts with no store file.
 */
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "core/CorvanthineApp.h"
#include "core/DataStoreErrorView.h"
#include "core/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// Folder under the generic writable data location that should hold Corvanthine.store. Cleanup and
// the broken-store test must use the same path.
QString storeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/app.Corvanthine");
}

// Gives the index of the first message that starts with `start`, or -1 if none does. A missing
// line therefore compares below every found one; for example, {"a1","b2"} with "b" gives 1.
int indexOf(const QStringList& messages, const QString& start) {
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

class TestCorvanthineApp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QDir(storeFolder()).removeRecursively(); }

    void startUpOpensTheLibraryInOrder() {
        CapturedLog log;
        CorvanthineApp app;
        QVERIFY(app.modelContainer());
        QVERIFY(!app.containerError());
        QCOMPARE(app.mainWindow().objectName(), QStringLiteral("main"));
        QCOMPARE(app.mainWindow().content()->objectName(), QStringLiteral("library"));
        QVERIFY(app.mainWindow().content()->minimumWidth() >= 1280);
        QVERIFY(QFile::exists(storeFolder() + QStringLiteral("/Corvanthine.store")));

        const QStringList messages = log.messages();
        const int launch = indexOf(messages, QStringLiteral("Corvanthine initialized - version: "));
        const int preferences = indexOf(messages, QStringLiteral("Checking preferences"));
        const int location = indexOf(messages, QStringLiteral("Data storage location: "));
        const int opened = indexOf(messages, QStringLiteral("Store container initialized successfully"));
        QVERIFY(launch >= 0);
        QVERIFY(launch < preferences);
        QVERIFY(preferences < location);
        QVERIFY(location < opened);
        // The Dock icon is hidden only after start-up has returned.
        QVERIFY(indexOf(messages, QStringLiteral("Dock icon visibility changed: hidden")) < 0);
        QTRY_VERIFY(indexOf(log.messages(), QStringLiteral("Dock icon visibility changed: hidden")) >= 0);
    }

    void aBrokenStoreShowsTheErrorScreen() {
        QDir().mkpath(storeFolder());
        QFile store(storeFolder() + QStringLiteral("/Corvanthine.store"));
        QVERIFY(store.open(QIODevice::WriteOnly));
        // 2048 bytes of 'x' are not a readable store, so building the container is expected to
        // fail.
        store.write(QByteArray(2048, 'x'));
        store.close();

        CapturedLog log;
        CorvanthineApp app;
        QVERIFY(!app.modelContainer());
        QVERIFY(app.containerError());
        QVERIFY(qobject_cast<DataStoreErrorView*>(app.mainWindow().content()));
        // Both the Fault level and the message prefix are checked on the same entry; a matching
        // text at another level does not count.
        bool sawFault = false;
        for (const LogEntry& entry : log.entries())
            sawFault |= entry.level == LogLevel::Fault &&
                        entry.message.startsWith(QLatin1String("Failed to create store container: "));
        QVERIFY(sawFault);
    }

    void theWindowShowsAndHidesTheDockIcon() {
        CapturedLog log;
        CorvanthineApp app;
        // The start-up hiding is awaited before the log is cleared. The hidden line checked after
        // close can then only come from closing.
        QTRY_VERIFY(indexOf(log.messages(), QStringLiteral("Dock icon visibility changed: hidden")) >= 0);
        log.clear();
        app.showMainWindow();
        QVERIFY(log.messages().contains(QStringLiteral("Dock icon visibility changed: visible")));
        app.mainWindow().close();
        QVERIFY(log.messages().contains(QStringLiteral("Dock icon visibility changed: hidden")));
        app.openMainWindow();
        QVERIFY(app.mainWindow().isVisible());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestCorvanthineApp)
#include "test_corvanthine_app.moc"
