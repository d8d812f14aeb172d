/*
 * Exercises SidebarTagsViewModel against a real temporary store. It covers the tag list the model
 * exposes, the selection that falls back to the all-prompts entry, and the delete flow: request,
 * then confirm or cancel, then a delayed removal and save. Each test builds a fresh Library whose
 * three tags and one prompt are already saved, so hasChanges() starts false and later checks can
 * tell whether anything was staged or saved. Effects on disk are checked by reopening the store or
 * counting rows with StoreProbe. refuseWrites and allowWrites make the tag table reject or accept
 * writes. Waits use QTest helpers that keep the event loop running, so the model's delay timer can
 * fire.
 */
#include "MemoryLogSink.h"
#include "StoreFault.h"
#include "StoreProbe.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/library/AllPromptsId.h"
#include "logic/library/SidebarTagsViewModel.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

// Keeps list order, so a comparison against a QStringList checks both which tags are present and
// how they are sorted.
QStringList names(const QList<TagPtr>& tags) {
    QStringList result;
    for (const TagPtr& tag : tags)
        result.append(tag->name());
    return result;
}

// Only stages the tag in the context; callers save or call processPendingChanges themselves.
TagPtr addTag(ModelContext& context, const QString& name) {
    auto tag = std::make_shared<Tag>(name, QStringLiteral("7C5CFC"));
    context.insert(tag);
    return tag;
}

// A store with three tags, one of them on a prompt, all saved.
struct Library {
    // Declared first because members initialise in declaration order, and context, the tags and
    // the prompt all need the store to exist.
    TemporaryStore store;
    ModelContext& context = store.context();
    TagPtr work = addTag(context, QStringLiteral("Work"));
    // The lower-case name lets sort tests tell case-insensitive order (Home, ideas, Work) from
    // plain code-unit order (Home, Work, ideas).
    TagPtr ideas = addTag(context, QStringLiteral("ideas"));
    TagPtr home = addTag(context, QStringLiteral("Home"));
    // Only work is on the prompt, so deleting work shows whether the prompt survives with its tag
    // list emptied.
    PromptPtr prompt = std::make_shared<Prompt>(QStringLiteral("Plan"), QStringLiteral("body"), QList<TagPtr>{work});

    Library() {
        context.insert(prompt);
        // save() yields an error value on failure and nothing on success, so any result here means
        // the fixture is unusable.
        if (context.save())
            qFatal("the test store could not be saved");
    }
};

} // namespace

class TestSidebarTagsViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void allPromptsIdIsTheAllZeroId() {
        QCOMPARE(allPromptsId.toString(QUuid::WithoutBraces), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    }

    void tagsAreInNameOrderAndFollowTheStore() {
        Library library;
        SidebarTagsViewModel model(library.context);
        // The model's list is in case-insensitive name order; code-unit order would put "ideas"
        // last, because lower-case letters sort after upper-case.
        QCOMPARE(names(model.tags()), (QStringList{"Home", "ideas", "Work"}));

        QSignalSpy changed(&model, &SidebarTagsViewModel::tagsChanged);
        // A change to a prompt alone leaves the rows as they are.
        library.prompt->setTitle(QStringLiteral("Plan B"));
        // processPendingChanges delivers the context's change notifications at once, so the spy
        // can be read straight after.
        library.context.processPendingChanges();
        QCOMPARE(changed.size(), 0);

        // A colour-only change to a tag still counts as a tag change and produces exactly one
        // signal.
        library.home->setColorHex(QStringLiteral("2BB673"));
        library.context.processPendingChanges();
        QCOMPARE(changed.size(), 1);

        // Two tag changes in one batch give a single signal, taking the count from 1 to 2. The
        // duplicate "Home" becomes its own row, and the renamed "Zeal" moves to the end.
        addTag(library.context, QStringLiteral("Home"));
        library.ideas->update(QStringLiteral("Zeal"), QStringLiteral("7C5CFC"));
        library.context.processPendingChanges();
        QCOMPARE(changed.size(), 2);
        QCOMPARE(names(model.tags()), (QStringList{"Home", "Home", "Work", "Zeal"}));
    }

    void noSelectionBecomesAllPromptsOnlyWhenThereIsNone() {
        Library library;
        SidebarTagsViewModel model(library.context);
        QVERIFY(!model.selectedTagId());
        // With no selection, the fallback picks allPromptsId.
        model.selectAllPromptsIfNone();
        QCOMPARE(model.selectedTagId(), std::optional<QUuid>(allPromptsId));

        model.setSelectedTagId(library.work->id());
        // An existing selection blocks the fallback.
        model.selectAllPromptsIfNone();
        QCOMPARE(model.selectedTagId(), std::optional<QUuid>(library.work->id()));
    }

    void cancelLeavesEverythingAlone() {
        Library library;
        SidebarTagsViewModel model(library.context);
        model.setSelectedTagId(library.work->id());
        QSignalSpy alert(&model, &SidebarTagsViewModel::deleteAlertChanged);
        // deleteAlertChanged fires once when the alert opens here and once when cancelDelete
        // closes it, which gives the expected count of 2.
        model.requestDelete(library.work);
        QCOMPARE(model.pendingDeletion(), library.work);
        QVERIFY(model.isShowingDeleteAlert());
        model.cancelDelete();
        QVERIFY(!model.pendingDeletion());
        QVERIFY(!model.isShowingDeleteAlert());
        QCOMPARE(alert.size(), 2);

        // Nothing is pending, so confirming must schedule nothing. Waiting twice the delay gives
        // any stray timer time to run before the checks.
        model.confirmDelete(); // nothing pending any more
        QTest::qWait(2 * SidebarTagsViewModel::deleteDelayMilliseconds);
        QCOMPARE(names(model.tags()), (QStringList{"Home", "ideas", "Work"}));
        QCOMPARE(model.selectedTagId(), std::optional<QUuid>(library.work->id()));
        // No changes in the context shows that the removal was never even staged.
        QVERIFY(!library.context.hasChanges());
    }

    // One row deletes the selected tag and the other deletes an unselected one, so both outcomes
    // of the selection reset are covered.
    void deleteHappensAMomentAfterTheConfirmation_data() {
        QTest::addColumn<bool>("deletedTagSelected");
        QTest::newRow("the selected tag") << true;
        QTest::newRow("another tag") << false;
    }

    void deleteHappensAMomentAfterTheConfirmation() {
        QFETCH(bool, deletedTagSelected);
        Library library;
        SidebarTagsViewModel model(library.context);
        const QUuid selected = deletedTagSelected ? library.work->id() : library.home->id();
        model.setSelectedTagId(selected);

        // The second request replaces the pending tag, so only Work may be removed.
        model.requestDelete(library.ideas); // replaced by the next request
        model.requestDelete(library.work);
        QElapsedTimer clock;
        clock.start();
        model.confirmDelete();
        // Confirming closes the alert and clears the pending tag at once, but Work stays in the
        // list until the delay has passed.
        QVERIFY(!model.isShowingDeleteAlert());
        QVERIFY(!model.pendingDeletion());
        QVERIFY(names(model.tags()).contains(QStringLiteral("Work")));

        // QTRY_COMPARE polls while running the event loop, which lets the delayed deletion fire.
        QTRY_COMPARE(names(model.tags()), (QStringList{"Home", "ideas"}));
        QVERIFY(clock.elapsed() >= SidebarTagsViewModel::deleteDelayMilliseconds);
        // Deleting the selected tag moves the selection to allPromptsId; deleting any other tag
        // leaves the selection as it was.
        QCOMPARE(model.selectedTagId(), std::optional<QUuid>(deletedTagSelected ? allPromptsId : selected));
        QVERIFY(!library.context.hasChanges());
        // Reopening reads from disk, which shows the deletion was saved and not just staged.
        // fetchTags() here is not in the model's name order, so the expected order differs from
        // model.tags().
        ModelContext& reloaded = library.store.reopen();
        QCOMPARE(names(reloaded.fetchTags()), (QStringList{"ideas", "Home"}));
        // The prompt that carried the tag stays, without it.
        QCOMPARE(reloaded.fetchPrompts().size(), 1);
        // The deletion removes only the tag; the prompt remains with an empty tag list.
        QVERIFY(reloaded.fetchPrompts().first()->tags().isEmpty());
    }

    void aTagDeletedMeanwhileIsLeftAlone() {
        Library library;
        SidebarTagsViewModel model(library.context);
        model.setSelectedTagId(library.home->id());
        model.requestDelete(library.work);
        model.confirmDelete();

        // Within the delay the tag goes some other way, and another change waits unsaved.
        library.context.remove(library.work);
        // This save succeeds, so Work is already gone from the context and the disk before the
        // model's timer fires.
        QVERIFY(!library.context.save());
        // An unsaved prompt edit left in the context shows whether the delayed step saves on its
        // own.
        library.prompt->setTitle(QStringLiteral("unsaved"));

        CapturedLog log;
        // After waiting three delays, the log must be empty: the delayed step finds the tag
        // already gone and neither logs nor saves.
        QTest::qWait(3 * SidebarTagsViewModel::deleteDelayMilliseconds);
        QVERIFY(log.messages().isEmpty());
        QCOMPARE(names(model.tags()), (QStringList{"Home", "ideas"}));
        QVERIFY(library.context.hasChanges()); // nothing was saved on its behalf
        QCOMPARE(model.selectedTagId(), std::optional<QUuid>(library.home->id()));
    }

    // The model is destroyed before the delay ends, yet the deletion must still reach the disk.
    void deletionOutlivesTheSection() {
        Library library;
        auto* model = new SidebarTagsViewModel(library.context);
        model->requestDelete(library.work);
        model->confirmDelete();
        delete model;
        // The row count drops from 3 to 2 with no model left, so the delayed work does not depend
        // on the model object.
        QTRY_COMPARE(StoreProbe::count(library.store.filePath(), "tag"), 2);
    }

    void failedSaveIsLoggedAndTheDeletionStaysPending() {
        Library library;
        // DELETE statements on the tag table now fail, so the delayed save cannot succeed.
        refuseWrites(library.store.filePath(), QStringLiteral("DELETE"), QStringLiteral("tag"));
        SidebarTagsViewModel model(library.context);
        CapturedLog log;
        model.requestDelete(library.work);
        model.confirmDelete();

        // The tag leaves the model's list even though the save behind it fails.
        QTRY_COMPARE(names(model.tags()), (QStringList{"Home", "ideas"}));
        QTRY_VERIFY(!log.messages().isEmpty());
        // Exactly one line is logged: the fixed prefix followed by the store's error text, which
        // contains the refusal message.
        QCOMPARE(log.messages().size(), 1);
        QVERIFY2(log.messages().first().startsWith(QStringLiteral("Data error in deleting tag: ")),
                 qPrintable(log.messages().first()));
        QVERIFY(log.messages().first().contains(QStringLiteral("refused on purpose")));
        // The removal stays staged in the context while the disk still holds all 3 tag rows.
        QVERIFY(library.context.hasChanges());
        QCOMPARE(StoreProbe::count(library.store.filePath(), "tag"), 3);

        // The deletion goes through with the next save that succeeds.
        allowWrites(library.store.filePath(), QStringLiteral("tag"));
        // Once writes are allowed, an ordinary save carries the staged deletion and the row count
        // goes from 3 to 2.
        QVERIFY(!library.context.save());
        QCOMPARE(StoreProbe::count(library.store.filePath(), "tag"), 2);
    }
};

CORVANTHINE_TEST_MAIN(TestSidebarTagsViewModel)
#include "test_sidebar_tags_view_model.moc"
