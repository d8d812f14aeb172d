/*
 * Checks FactoryReset over a temporary store and settings file. A restore empties the library in
 * memory and in the store tables, removes every setting from memory and from the file, and
 * registers the default shortcut again. A refused database delete or an unwritable settings file
 * yields an error message instead, and leaves the library, the settings and the shortcut
 * registration as they were. Fixture inherits the fake shortcut services, whose defaults, hotkeys,
 * trust and backend are shared by the reset and the tests. A restore started while another is
 * under way returns no message.
 */
#include "FakeShortcutServices.h"
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/FactoryReset.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"

#include <QSignalSpy>

namespace {

// A library with tags, prompts and versions, settings of every kind, and the reset over them.
struct Fixture : FakeShortcutServices {
    TemporaryStore store;
    // Declared after store, so store is already built when this member is initialised; defaults
    // and hotkeys belong to the base class, which is built before any member.
    FactoryReset reset{store.context(), defaults, hotkeys};

    void fillLibrary() {
        ModelContext& context = store.context();
        auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        auto home = std::make_shared<Tag>(QStringLiteral("Home"), QStringLiteral("34C759"));
        context.insert(work);
        context.insert(home);
        for (int i = 0; i < 3; ++i) {
            auto prompt = std::make_shared<Prompt>(QStringLiteral("Prompt %1").arg(i), QStringLiteral("Body"));
            prompt->setTags({work, home});
            context.insert(prompt);
            // One version for each prompt, so the prompt_version table also has rows for the reset
            // to remove.
            PromptVersionManager().createVersion(*prompt, context, 50);
        }
        // save gives nullopt on success; the records must reach the file so that storedRecords
        // counts them.
        QCOMPARE(context.save(), std::nullopt);
    }

    void fillSettings() {
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
        // One setting of several kinds, including a prefixed variable key, so any key the reset
        // misses is left in allKeys.
        defaults.setValue(SettingsKeys::globalHotkeyKeyCode, 0);
        defaults.setValue(SettingsKeys::versionHistoryLimit, 120);
        defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
        defaults.setValue(SettingsKeys::dataStoreMigrationCompleted, true);
        defaults.setValue(SettingsKeys::variableValuePrefix + QStringLiteral("name"), QStringLiteral("Ada"));
        QVERIFY(defaults.sync());
    }

    // Counts rows straight from the store file across the four tables, so the count reflects what
    // was saved rather than what the context holds in memory.
    int storedRecords() const {
        const QString path = store.filePath();
        return StoreProbe::count(path, "prompt") + StoreProbe::count(path, "prompt_version") +
               StoreProbe::count(path, "tag") + StoreProbe::count(path, "prompt_tag");
    }
};

} // namespace

class TestFactoryReset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyLibraryIsRestored() {
        Fixture f;
        QSignalSpy restoring(&f.reset, &FactoryReset::isRestoringChanged);
        // Even with nothing to delete the restore reports success, and isRestoringChanged fires
        // twice, ending with restoring off.
        QCOMPARE(f.reset.performRestore(), (StatusMessage{FactoryReset::successMessage, false}));
        QCOMPARE(restoring.size(), 2);
        QVERIFY(!f.reset.isRestoring());
    }

    void everythingGoesAndTheDefaultShortcutComesBack() {
        Fixture f;
        f.fillLibrary();
        f.fillSettings();
        QVERIFY(f.storedRecords() > 0);
        // With trust granted, the registration of the default shortcut is expected to reach the
        // fake backend.
        f.trust.trusted = true;
        QSignalSpy changed(&f.store.context(), &ModelContext::changed);
        QSignalSpy settingChanged(&f.defaults, &UserDefaults::valueChanged);

        QCOMPARE(f.reset.performRestore(), (StatusMessage{FactoryReset::successMessage, false}));

        // The open windows hear of the empty library at once.
        QVERIFY(!changed.isEmpty());
        QVERIFY(f.store.context().fetchPrompts().isEmpty());
        QVERIFY(f.store.context().fetchTags().isEmpty());
        QCOMPARE(f.storedRecords(), 0);
        // No setting is left, in memory or in the file; readers hear that each one changed.
        QVERIFY(f.defaults.allKeys().isEmpty());
        QVERIFY(UserDefaults(f.defaults.filePath()).allKeys().isEmpty());
        QVERIFY(settingChanged.contains(QVariantList{SettingsKeys::appearanceMode}));
        // The default shift-command-space, registered again.
        QCOMPARE(f.backend.registrations.last(), (QPair<quint32, quint32>{49, 0x300}));
        QVERIFY(f.hotkeys.isRegistered());
        // The store file itself stays.
        QVERIFY(QFileInfo::exists(f.store.filePath()));
    }

    void aRefusedSaveChangesNothing_data() {
        QTest::addColumn<QString>("table");
        QTest::newRow("tags") << QStringLiteral("tag");
        QTest::newRow("prompts") << QStringLiteral("prompt");
    }

    void aRefusedSaveChangesNothing() {
        QFETCH(QString, table);
        Fixture f;
        f.fillLibrary();
        f.fillSettings();
        const int before = f.storedRecords();
        const QStringList keys = f.defaults.allKeys();
        // Deletes from the chosen table fail, so the restore fails, and every step must be undone:
        // the settings, the shortcut and the library, both in memory and in the file.
        refuseWrites(f.store.filePath(), QStringLiteral("DELETE"), table);

        const std::optional<StatusMessage> outcome = f.reset.performRestore();
        QVERIFY(outcome);
        QVERIFY(outcome->isError);
        QVERIFY2(outcome->text.startsWith(FactoryReset::failurePrefix), qPrintable(outcome->text));
        // The error text carries a detail after the prefix, not the prefix alone.
        QVERIFY(outcome->text.size() > FactoryReset::failurePrefix.size());
        QCOMPARE(f.defaults.allKeys(), keys);
        QVERIFY(f.backend.registrations.isEmpty());
        QCOMPARE(f.store.context().fetchPrompts().size(), 3);
        QCOMPARE(f.store.context().fetchTags().size(), 2);
        // No pending deletions may remain in the context after the failure; otherwise the next
        // unrelated save would carry them out.
        QVERIFY(!f.store.context().hasChanges());

        // A later, unrelated save writes only its own change: the library is all there after it.
        allowWrites(f.store.filePath(), table);
        f.store.context().insert(std::make_shared<Tag>(QStringLiteral("Later"), QStringLiteral("FF9500")));
        QCOMPARE(f.store.context().save(), std::nullopt);
        // before + 1 shows that only the new tag was written; reopening then reads the file
        // afresh.
        QCOMPARE(f.storedRecords(), before + 1);
        ModelContext& reopened = f.store.reopen();
        QCOMPARE(reopened.fetchPrompts().size(), 3);
        QCOMPARE(reopened.fetchTags().size(), 3);
    }

    void aFailedRestoreLeavesOtherPendingChangesPending() {
        Fixture f;
        f.fillLibrary();
        // An edit that an earlier, failed save left pending.
        const PromptPtr edited = f.store.context().fetchPrompts().first();
        edited->setTitle(QStringLiteral("Edited, not yet saved"));
        // The tag delete fails, which fails the restore; the title edit that was pending
        // beforehand must survive the rollback.
        refuseWrites(f.store.filePath(), QStringLiteral("DELETE"), QStringLiteral("tag"));

        QVERIFY(f.reset.performRestore()->isError);
        QCOMPARE(edited->title(), QStringLiteral("Edited, not yet saved"));
        QVERIFY(f.store.context().hasChanges());
        allowWrites(f.store.filePath(), QStringLiteral("tag"));
        QCOMPARE(f.store.context().save(), std::nullopt);
        QVERIFY(StoreProbe::titles(f.store.filePath()).contains(QStringLiteral("Edited, not yet saved")));
        QCOMPARE(f.store.context().fetchTags().size(), 2);
    }

    void anUnwritableSettingsFileIsReported() {
        Fixture f;
        QTemporaryDir blocked;
        // The settings file would go below a file, where nothing can be written.
        QFile obstacle(blocked.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(obstacle.open(QIODevice::WriteOnly));
        obstacle.close();
        UserDefaults defaults(obstacle.fileName() + QStringLiteral("/settings.ini"));
        defaults.setValue(SettingsKeys::appearanceMode, QStringLiteral("light"));
        // The failed sync confirms that the path cannot be written before the reset is tried.
        QVERIFY(!defaults.sync());
        FactoryReset reset(f.store.context(), defaults, f.hotkeys);

        const std::optional<StatusMessage> outcome = reset.performRestore();
        QVERIFY(outcome);
        QVERIFY(outcome->isError);
        QVERIFY2(outcome->text.startsWith(FactoryReset::failurePrefix), qPrintable(outcome->text));
        QVERIFY(f.backend.registrations.isEmpty());
    }

    void aSecondRestoreWhileOneRunsDoesNothing() {
        Fixture f;
        f.fillLibrary();
        // Starts as a message rather than nullopt, so the final comparison shows that the nested
        // call really ran and returned nothing.
        std::optional<StatusMessage> nested = StatusMessage{};
        // The nested restore is started from the signal sent when restoring turns on, that is,
        // while the outer restore is under way.
        connect(&f.reset, &FactoryReset::isRestoringChanged, this, [&](bool restoring) {
            if (restoring)
                nested = f.reset.performRestore();
        });
        QVERIFY(f.reset.performRestore());
        QCOMPARE(nested, std::nullopt);
    }
};

CORVANTHINE_TEST_MAIN(TestFactoryReset)
#include "test_factory_reset.moc"
