/*
 * Tests ChangeScope, which follows the changes made to a ModelContext while the scope lives.
 * saveOrRevert saves those changes, and if the save fails it undoes only them, leaving changes
 * that were pending before the scope opened. The Library fixture builds a small saved library and
 * reopens it, and a controllable clock makes every timestamp the same from run to run. The main
 * test crosses eight earlier pending changes with ten operations, makes every write fail, and
 * compares the outcome line by line with a fresh library that only made the earlier change. Other
 * tests cover nested scopes, abandoned or saved scopes, and a scope that outlives its store.
 */
#include "StoreFault.h"
#include "TemporaryStore.h"
#include "TestEnvironment.h"
#include "logic/history/PromptVersionManager.h"
#include "logic/prompts/Clock.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/store/ChangeScope.h"

#include <QCoreApplication>
#include <QTimeZone>

namespace {

// A fixed UTC start time keeps the millisecond strings that describe produces the same from run to
// run.
const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, QTimeZone::utc());

QString millis(const QDateTime& date) {
    // An invalid time prints "-", e.g. for an unpinned prompt, whose missing pinnedAt becomes an
    // invalid QDateTime.
    return date.isValid() ? QString::number(date.toMSecsSinceEpoch()) : QStringLiteral("-");
}

// Everything a user could see of the library, in the order the context hands it out.
QStringList describe(ModelContext& context) {
    QStringList lines;
    for (const TagPtr& tag : context.fetchTags()) {
        QStringList prompts;
        for (const PromptPtr& prompt : tag->prompts())
            prompts.append(prompt->title());
        // Sorted, so a tag's line does not depend on the order of tag->prompts().
        prompts.sort();
        lines.append(QStringLiteral("tag %1 %2 %3 [%4]")
                         .arg(tag->name(), tag->colorHex(), millis(tag->updatedAt()), prompts.join(',')));
    }
    for (const PromptPtr& prompt : context.fetchPrompts()) {
        QStringList tags;
        for (const TagPtr& tag : prompt->tags())
            tags.append(tag->name());
        lines.append(QStringLiteral("prompt %1|%2|%3|%4|%5|[%6]")
                         .arg(prompt->title(), prompt->body(), prompt->isPinned() ? "pinned" : "-",
                              millis(prompt->pinnedAt().value_or(QDateTime())), millis(prompt->updatedAt()),
                              tags.join(',')));
        for (const PromptVersionPtr& version : prompt->versions())
            lines.append(QStringLiteral("  version %1|%2|[%3]|%4")
                             .arg(version->title(), version->body(), version->tagNames().join(','),
                                  millis(version->createdAt())));
    }
    return lines;
}

// Changes left pending before a scope opens; the scope must keep them when it reverts.
enum class Before { Nothing, PinA, EditA, PinB, DeleteC, InsertN, RenameRed, DeleteBlue };
// Changes made inside the scope, which a failed save must undo completely.
enum class Operation {
    DeleteA,
    EditA,
    RetagA,
    SnapshotAndRestoreA,
    EditThenSnapshotA,
    InsertPrompt,
    DeleteTagRed,
    PinA,
    DeleteVersionOfA,
    InsertAndRemove,
};

// Tags red and blue; A (red, blue; two versions), B (blue) and C, saved and read back, so the
// histories are not yet read, as after a start. The clock moves only when told.
struct Library {
    TemporaryStore store;
    // The time the overriding clock returns; it moves only through tick().
    QDateTime now = start;
    TagPtr red, blue;
    PromptPtr a, b, c;
    QList<PromptVersionPtr> historyRead; // A's history as an operation first read it

    Library() {
        // The override captures this, so a Library must stay where it was built; the destructor
        // clears the override.
        Clock::setOverride([this] { return now; });
        ModelContext& context = store.context();
        auto redTag = std::make_shared<Tag>(QStringLiteral("red"), QStringLiteral("FF0000"));
        auto blueTag = std::make_shared<Tag>(QStringLiteral("blue"), QStringLiteral("0000FF"));
        auto first =
            std::make_shared<Prompt>(QStringLiteral("A"), QStringLiteral("a body"), QList<TagPtr>{redTag, blueTag});
        // A tick before each version gives the two versions createdAt times one minute apart.
        for (const char* body : {"a v1", "a v2"}) {
            tick();
            first->appendVersion(std::make_shared<PromptVersion>(first->id(), QStringLiteral("A"),
                                                                 QString::fromLatin1(body), QList<TagPtr>{redTag}));
        }
        context.insert(first);
        context.insert(std::make_shared<Prompt>(QStringLiteral("B"), QStringLiteral("b body"), QList<TagPtr>{blueTag}));
        context.insert(std::make_shared<Prompt>(QStringLiteral("C"), QStringLiteral("c body")));
        QVERIFY(!context.save());

        // The reopened context hands out new objects whose histories are not yet read.
        ModelContext& reopened = store.reopen();
        // The indexes assume the context hands out red before blue and A, B, C in that order.
        red = reopened.fetchTags().at(0);
        blue = reopened.fetchTags().at(1);
        a = reopened.fetchPrompts().at(0);
        b = reopened.fetchPrompts().at(1);
        c = reopened.fetchPrompts().at(2);
        // Later changes get a time after everything saved here.
        tick();
    }
    ~Library() { Clock::setOverride({}); }

    ModelContext& context() { return store.context(); }
    // Each tick moves the clock by 60 seconds.
    void tick() { now = now.addSecs(60); }

    void apply(Before change) {
        ModelContext& context = this->context();
        switch (change) {
        case Before::Nothing:
            break;
        case Before::PinA:
            a->togglePin();
            break;
        case Before::EditA:
            a->update(QStringLiteral("A draft"), QStringLiteral("a draft"));
            break;
        case Before::PinB:
            b->togglePin();
            break;
        case Before::DeleteC:
            context.remove(c);
            break;
        case Before::InsertN:
            context.insert(std::make_shared<Prompt>(QStringLiteral("N"), QStringLiteral("n body"), QList<TagPtr>{red}));
            break;
        case Before::RenameRed:
            red->update(QStringLiteral("crimson"), QStringLiteral("DC143C"));
            break;
        case Before::DeleteBlue:
            context.remove(blue);
            break;
        }
        // The tick after the earlier change gives the operation later timestamps, so undoing the
        // operation cannot pass for undoing the earlier change.
        tick();
    }

    void apply(Operation operation) {
        ModelContext& context = this->context();
        const PromptVersionManager versions;
        switch (operation) {
        case Operation::DeleteA:
            context.remove(a);
            break;
        case Operation::EditA:
            a->update(QStringLiteral("A edited"), QStringLiteral("a edited"));
            break;
        case Operation::RetagA:
            a->updateTags({blue, std::make_shared<Tag>(QStringLiteral("green"), QStringLiteral("00FF00"))});
            break;
        // History is captured first; the copy of the oldest version has no tags, and restoring it
        // after the prune brings back content from a version no longer stored.
        case Operation::SnapshotAndRestoreA: {
            historyRead = a->versions();
            const PromptVersion oldest(a->id(), a->versions().first()->title(), a->versions().first()->body(), {});
            versions.createVersion(*a, context, 1); // prunes both older versions
            versions.restoreVersion(oldest, *a);
            break;
        }
        case Operation::EditThenSnapshotA:
            a->update(QStringLiteral("A edited"), QStringLiteral("a edited"));
            historyRead = a->versions(); // read only now, after A was first changed
            versions.createVersion(*a, context, 1);
            break;
        case Operation::InsertPrompt:
            context.insert(std::make_shared<Prompt>(
                QStringLiteral("new"), QStringLiteral("new body"),
                QList<TagPtr>{red, std::make_shared<Tag>(QStringLiteral("green"), QStringLiteral("00FF00"))}));
            break;
        case Operation::DeleteTagRed:
            context.remove(red);
            break;
        case Operation::PinA:
            a->togglePin();
            break;
        case Operation::DeleteVersionOfA:
            historyRead = a->versions();
            // Removes A's first version, changing a history that this operation has just read.
            context.remove(a->versions().first());
            break;
        case Operation::InsertAndRemove: {
            // A prompt inserted and removed inside the scope must leave no trace; C's removal is
            // also tried when the DeleteC row has already removed it.
            auto passing = std::make_shared<Prompt>(QStringLiteral("passing"), QStringLiteral("x"));
            context.insert(passing);
            context.remove(passing);
            context.remove(c);
            break;
        }
        }
    }
};

} // namespace

// Needed for the enums to serve as QTest data columns.
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Operation)

class TestChangeScope : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failedOperationUndoesExactlyItsOwnChanges_data() {
        QTest::addColumn<Before>("before");
        QTest::addColumn<Operation>("operation");
        const QList<std::pair<const char*, Before>> befores{
            {"nothing pending", Before::Nothing},         {"pending pin of A", Before::PinA},
            {"pending edit of A", Before::EditA},         {"pending pin of B", Before::PinB},
            {"pending delete of C", Before::DeleteC},     {"pending insert of N", Before::InsertN},
            {"pending rename of red", Before::RenameRed}, {"pending delete of blue", Before::DeleteBlue},
        };
        const QList<std::pair<const char*, Operation>> operations{
            {"delete A", Operation::DeleteA},
            {"edit A", Operation::EditA},
            {"retag A with a new tag", Operation::RetagA},
            {"snapshot, prune and restore A", Operation::SnapshotAndRestoreA},
            {"edit A then snapshot it", Operation::EditThenSnapshotA},
            {"insert a prompt with a new tag", Operation::InsertPrompt},
            {"delete tag red", Operation::DeleteTagRed},
            {"pin A", Operation::PinA},
            {"delete a version of A", Operation::DeleteVersionOfA},
            {"insert and remove, delete C", Operation::InsertAndRemove},
        };
        // 8 earlier changes times 10 operations give 80 rows, named as e.g. "pending pin of A,
        // then delete A".
        for (const auto& [beforeName, before] : befores) {
            for (const auto& [operationName, operation] : operations)
                QTest::addRow("%s, then %s", beforeName, operationName) << before << operation;
        }
    }

    void failedOperationUndoesExactlyItsOwnChanges() {
        QFETCH(Before, before);
        QFETCH(Operation, operation);

        // What the library must look like: only the earlier pending change, never the operation.
        if (!m_expected.contains(before)) {
            Library expected;
            expected.apply(before);
            m_expected.insert(before, describe(expected.context()));
        }
        const QStringList wanted = m_expected.value(before);

        Library library;
        ModelContext& context = library.context();
        library.apply(before);
        // Captured before the operation, so the checks below can compare the same object pointers
        // afterwards and not just equal values.
        const QList<PromptPtr> prompts = context.fetchPrompts();
        const QList<TagPtr> tags = context.fetchTags();
        // From here every write to the store file fails, so the save inside the scope must fail.
        refuseAllWrites(library.store.filePath());
        {
            ChangeScope scope(context);
            library.apply(operation);
            QVERIFY(scope.hasChanges());
            const auto error = scope.saveOrRevert();
            QVERIFY(error);
            QVERIFY2(error->description.contains(QLatin1String("refused on purpose")), qPrintable(error->description));
            // After the failed save the scope has nothing left to undo.
            QVERIFY(!scope.hasChanges());
        }
        // The same record objects, with the earlier change still pending and the operation gone.
        QCOMPARE(context.fetchPrompts(), prompts);
        QCOMPARE(context.fetchTags(), tags);
        if (!library.historyRead.isEmpty())
            QCOMPARE(library.a->versions(), library.historyRead);
        QCOMPARE(describe(context), wanted);
        // The only changes still pending are the earlier ones, so there are none in the "nothing
        // pending" rows.
        QCOMPARE(context.hasChanges(), before != Before::Nothing);

        // The next save writes the earlier change and nothing of the operation.
        allowAllWrites(library.store.filePath());
        QVERIFY(!context.save());
        QVERIFY(!context.hasChanges());
        QCOMPARE(describe(library.store.reopen()), wanted);
    }

    // The inner revert undoes only the edit of A and the pin of B, and A stays pinned; the outer
    // revert then undoes A's pin and leaves no changes pending.
    void scopesNestAndEachRevertsItsOwn() {
        Library library;
        ModelContext& context = library.context();
        ChangeScope outer(context);
        library.a->togglePin();
        {
            ChangeScope inner(context);
            library.a->update(QStringLiteral("A edited"), library.a->body());
            library.b->togglePin();
            inner.revert();
        }
        QVERIFY(library.a->isPinned());
        QCOMPARE(library.a->title(), QStringLiteral("A"));
        QVERIFY(!library.b->isPinned());
        QVERIFY(context.hasChanges());
        outer.revert();
        QVERIFY(!library.a->isPinned());
        QVERIFY(!context.hasChanges());
    }

    // A scope that saved has nothing left for revert to undo, and a scope that ends without revert
    // or save keeps its changes pending for the context's own save.
    void savedOrAbandonedScopesKeepTheirChanges() {
        Library library;
        ModelContext& context = library.context();
        {
            ChangeScope scope(context);
            library.a->togglePin();
            QVERIFY(!scope.saveOrRevert());
            QVERIFY(!scope.hasChanges());
            scope.revert(); // written: nothing left to undo
        }
        QVERIFY(library.a->isPinned());
        {
            ChangeScope abandoned(context);
            library.b->togglePin();
        }
        QVERIFY(library.b->isPinned());
        QVERIFY(context.hasChanges());
        QVERIFY(!context.save());
        ModelContext& reopened = library.store.reopen();
        // The first two prompts, A and B, both come back pinned from the reopened store.
        QVERIFY(reopened.fetchPrompts().at(0)->isPinned());
        QVERIFY(reopened.fetchPrompts().at(1)->isPinned());
    }

    // After its store is closed the scope's revert does nothing, and saveOrRevert reports an
    // error.
    void aScopeOutlivingItsContextDoesNothing() {
        auto library = std::make_unique<Library>();
        ChangeScope scope(library->context());
        library->a->togglePin();
        library->store.close();
        scope.revert();
        QVERIFY(scope.saveOrRevert());
    }

private:
    // Expected descriptions cached by earlier change, shared by all operation rows of that change.
    QHash<Before, QStringList> m_expected;
};

CORVANTHINE_TEST_MAIN(TestChangeScope)
#include "test_change_scope.moc"
