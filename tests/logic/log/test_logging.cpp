/*
 * Checks the logging helpers and the Logger categories through CapturedLog, which records each
 * entry's subsystem, category, level and message. helperLines runs one helper per data row and
 * expects exactly one entry with the given fields. The other tests cover masking of private values
 * at launch, literal handling of % in arguments, the minimum-level filter, version text and
 * subsystem names.
 */
#include "MemoryLogSink.h"
#include "TestEnvironment.h"
#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"

#include <QCoreApplication>

class TestLogging : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The helper column is an index into the switch in helperLines, so rows and cases must stay in
    // step.
    void helperLines_data() {
        QTest::addColumn<int>("helper");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("message");

        QTest::newRow("data error") << 0 << "data" << int(LogLevel::Error)
                                    << "Data error in saving prompt: disk I/O error";
        QTest::newRow("storage location")
            << 1 << "data" << int(LogLevel::Info) << "Data storage location: /tmp/app.Corvanthine/Corvanthine.store";
        QTest::newRow("hotkey registered")
            << 2 << "hotkey" << int(LogLevel::Info) << "Hotkey registered - keyCode: 49, modifiers: 768";
        QTest::newRow("hotkey failed") << 3 << "hotkey" << int(LogLevel::Error)
                                       << "Failed to register hotkey - keyCode: 49, modifiers: 768";
        QTest::newRow("permission granted")
            << 4 << "permissions" << int(LogLevel::Info) << "Permission granted: Accessibility";
        // A denial logs at Default, not Error, so a log that accepts only Error drops it.
        QTest::newRow("permission denied is not an error")
            << 5 << "permissions" << int(LogLevel::Default) << "Permission denied: Accessibility";
        QTest::newRow("import completed")
            << 6 << "importExport" << int(LogLevel::Info) << "Import completed - items: 12";
        // A failed import logs no count, even though 12 is passed.
        QTest::newRow("import failed has no count") << 7 << "importExport" << int(LogLevel::Error) << "Import failed";
    }

    void helperLines() {
        QFETCH(int, helper);
        QFETCH(QString, category);
        QFETCH(int, level);
        QFETCH(QString, message);

        CapturedLog log;
        switch (helper) {
        case 0:
            logDataError(QStringLiteral("saving prompt"), QStringLiteral("disk I/O error"));
            break;
        case 1:
            logDataStorageLocation(QStringLiteral("/tmp/app.Corvanthine/Corvanthine.store"));
            break;
        case 2:
            logHotkeyRegistration(true, 49, 768);
            break;
        case 3:
            logHotkeyRegistration(false, 49, 768);
            break;
        case 4:
            logPermission(QStringLiteral("Accessibility"), true);
            break;
        case 5:
            logPermission(QStringLiteral("Accessibility"), false);
            break;
        case 6:
            logImportExportResult(QStringLiteral("Import"), 12, true);
            break;
        case 7:
            logImportExportResult(QStringLiteral("Import"), 12, false);
            break;
        }
        QCOMPARE(log.entries().size(), 1);
        const LogEntry& entry = log.entries().first();
        QCOMPARE(entry.subsystem, QStringLiteral("app.Corvanthine"));
        QCOMPARE(entry.category, category);
        QCOMPARE(int(entry.level), level);
        QCOMPARE(entry.message, message);
    }

    void launchLineKeepsVersionPrivate() {
        CapturedLog log;
        // setRevealPrivate acts on the process-wide LogOutput, so it is set explicitly and
        // switched back off afterwards.
        LogOutput::instance().setRevealPrivate(false);
        logAppLaunch();
        QCOMPARE(log.messages(), QStringList{QStringLiteral("Corvanthine initialized - version: <private>")});

        log.clear();
        LogOutput::instance().setRevealPrivate(true);
        logAppLaunch();
        // Reset before comparing, because a failing QCOMPARE returns early and would leave private
        // values revealed for later tests.
        LogOutput::instance().setRevealPrivate(false);
        QCOMPARE(log.messages(),
                 QStringList{QStringLiteral("Corvanthine initialized - version: ") + appVersionString()});
        QCOMPARE(log.entries().first().category, QStringLiteral("general"));
    }

    void argumentsAreNotReinterpreted() {
        CapturedLog log;
        // %1 and %2 in arguments stay literal; chained QString::arg substitution would have
        // rewritten them.
        logDataError(QStringLiteral("saving %2 prompt"), QStringLiteral("100% %1 broken"));
        QCOMPARE(log.messages().first(), QStringLiteral("Data error in saving %2 prompt: 100% %1 broken"));
    }

    void levelBelowMinimumWritesNothing() {
        // With Error as the minimum, the Info, Default and Debug lines are dropped and only the
        // hotkey failure at Error is kept.
        CapturedLog log(LogLevel::Error);
        logDataStorageLocation(QStringLiteral("/x"));
        logPermission(QStringLiteral("Accessibility"), false);
        Logger::ui().debug(QStringLiteral("Dock icon hidden"));
        QVERIFY(log.entries().isEmpty());
        logHotkeyRegistration(false, 1, 2);
        QCOMPARE(log.entries().size(), 1);
    }

    void versionText_data() {
        QTest::addColumn<QVariant>("shortVersion");
        QTest::addColumn<QVariant>("build");
        QTest::addColumn<QString>("expected");
        // The format is "short (build)". A missing part becomes "Unknown", and a non-text value
        // such as the number 1.2 counts as missing.
        QTest::newRow("both") << QVariant(QStringLiteral("1.2")) << QVariant(QStringLiteral("7")) << "1.2 (7)";
        QTest::newRow("neither") << QVariant() << QVariant() << "Unknown (Unknown)";
        QTest::newRow("number is not text") << QVariant(1.2) << QVariant(QStringLiteral("7")) << "Unknown (7)";
    }

    void versionText() {
        QFETCH(QVariant, shortVersion);
        QFETCH(QVariant, build);
        QFETCH(QString, expected);
        QCOMPARE(appVersionStringFrom(shortVersion, build), expected);
    }

    void subsystemAndCategories() {
        // An empty identifier falls back to the application's subsystem; any other identifier is
        // used as given.
        QCOMPARE(loggingSubsystemFor(QString()), QStringLiteral("app.Corvanthine"));
        QCOMPARE(loggingSubsystemFor(QStringLiteral("org.example.x")), QStringLiteral("org.example.x"));

        // Each category writes its lines under its own name and the application's subsystem.
        CapturedLog log;
        // The order of this list sets the expected order of categories below.
        for (const Logger* logger : {&Logger::general(), &Logger::data(), &Logger::hotkey(), &Logger::permissions(),
                                     &Logger::ui(), &Logger::importExport()})
            logger->info(QStringLiteral("line"));
        QStringList categories;
        for (const LogEntry& entry : log.entries()) {
            QCOMPARE(entry.subsystem, loggingSubsystem());
            categories.append(entry.category);
        }
        QCOMPARE(categories, (QStringList{"general", "data", "hotkey", "permissions", "ui", "importExport"}));
    }
};

CORVANTHINE_TEST_MAIN(TestLogging)
#include "test_logging.moc"
