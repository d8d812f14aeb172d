/*
 * Drives QuickAccessViewModel through a Fixture that owns an in-memory ModelContext, a
 * LivePromptIndex over it, settings in a temporary INI file and a ToastManager. Prompts are added
 * to the context first, and then open() builds the view model over them. The tests call its key
 * and copy methods and watch the selection, search text, clipboard, toasts and signals. listRows
 * also wraps the model in QuickAccessListModel to check the flattened rows with their section
 * headers, roles and accessibility text. A QGuiApplication is needed because the tests read and
 * write the system clipboard.
 */
#include "TestEnvironment.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/quickaccess/QuickAccessListModel.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "logic/search/LivePromptIndex.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "logic/store/ModelContext.h"
#include "logic/toasts/ToastManager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// All times fall on one fixed UTC day, so ordering depends only on the hour and minute given.
QDateTime at(int hour, int minute = 0) {
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute), QTimeZone::utc());
}

QStringList titles(const QList<PromptPtr>& list) {
    QStringList result;
    for (const PromptPtr& item : list)
        result.append(item->title());
    return result;
}

// A library in memory, the settings in a temporary file, and the view model over them.
struct Fixture {
    // Members are built in the order declared: folder comes before defaults, whose file lies in
    // it, and context before library. model is declared last, so it is destroyed first, before the
    // objects it was built on.
    QTemporaryDir folder;
    ModelContext context;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    ToastManager toasts;
    LivePromptIndex library{context};
    std::unique_ptr<QuickAccessViewModel> model;

    // Passing pinned = true with no pinnedAt makes a prompt pinned without a date; a pinnedAt on
    // its own also pins.
    PromptPtr add(const QString& title, const QString& body, QDateTime updatedAt = at(8),
                  std::optional<QDateTime> pinnedAt = std::nullopt, bool pinned = false) {
        auto prompt = std::make_shared<Prompt>(title, body);
        prompt->setUpdatedAt(updatedAt);
        if (pinned || pinnedAt)
            prompt->setPinned(true, pinnedAt);
        context.insert(prompt);
        // The insert is processed at once instead of being left pending.
        context.processPendingChanges();
        return prompt;
    }

    // Building the model replaces any earlier one, so call this after the prompts the test needs
    // have been added.
    QuickAccessViewModel& open() {
        model = std::make_unique<QuickAccessViewModel>(library, defaults, toasts);
        return *model;
    }
};

} // namespace

class TestQuickAccessViewModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test; a test that expects no copy checks that the clipboard still reads
    // "before".
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void pinnedSectionComesFirst() {
        Fixture f;
        f.add(QStringLiteral("old"), QStringLiteral("x"), at(7));
        f.add(QStringLiteral("never"), QStringLiteral("x"), at(12), std::nullopt, true);
        f.add(QStringLiteral("ten"), QStringLiteral("x"), at(6), at(10));
        f.add(QStringLiteral("new"), QStringLiteral("x"), at(11));
        f.add(QStringLiteral("nine"), QStringLiteral("x"), at(13), at(9));
        QuickAccessViewModel& model = f.open();
        // Pinned rows come first, newest pinnedAt first: ten at 10:00, then nine at 09:00.
        // "never", pinned without a date, comes last among them. updatedAt does not move pinned
        // rows: nine, updated at 13:00, still follows ten. Unpinned rows follow by updatedAt: new
        // at 11:00, then old at 07:00.
        QCOMPARE(titles(model.filteredPrompts()), (QStringList{"ten", "nine", "never", "new", "old"}));
        QCOMPARE(model.pinnedCount(), 3);
        QCOMPARE(model.selectedIndex(), 0);

        model.setSearchText(QStringLiteral("e"));
        // "e" drops only "old", so all three pinned rows stay and pinnedCount is unchanged.
        QCOMPARE(titles(model.filteredPrompts()), (QStringList{"ten", "nine", "never", "new"}));
        QCOMPARE(model.pinnedCount(), 3);
        model.setSearchText(QStringLiteral("o"));
        QCOMPARE(titles(model.filteredPrompts()), QStringList{"old"});
        QCOMPARE(model.pinnedCount(), 0);
    }

    void arrowKeys_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("keys"); // u = Up, d = Down
        QTest::addColumn<int>("expected");
        // Moves clamp at both ends without wrapping.
        QTest::newRow("up on the first row") << 3 << "u" << 0;
        QTest::newRow("down, down") << 3 << "dd" << 2;
        QTest::newRow("down on the last row") << 3 << "dddd" << 2;
        QTest::newRow("down and back up") << 3 << "ddu" << 1;
        QTest::newRow("one row") << 1 << "ddd" << 0;
        // With no rows the selection stays 0, and selectedIndexChanged is never emitted, as
        // checked below.
        QTest::newRow("no row") << 0 << "dudu" << 0;
    }

    void arrowKeys() {
        QFETCH(int, rows);
        QFETCH(QString, keys);
        QFETCH(int, expected);
        Fixture f;
        for (int i = 0; i < rows; ++i)
            f.add(QStringLiteral("prompt %1").arg(i), QStringLiteral("body"), at(8, i));
        QuickAccessViewModel& model = f.open();
        QSignalSpy moved(&model, &QuickAccessViewModel::selectedIndexChanged);
        for (const QChar key : keys)
            key == QLatin1Char('u') ? model.moveUp() : model.moveDown();
        QCOMPARE(model.selectedIndex(), expected);
        if (rows == 0)
            QCOMPARE(moved.count(), 0);
    }

    void typingSelectsTheFirstRowAndFiltersAtOnce() {
        Fixture f;
        for (int i = 0; i < 8; ++i)
            f.add(QStringLiteral("draft %1").arg(i), QStringLiteral("body %1").arg(i), at(8, i));
        QuickAccessViewModel& model = f.open();
        for (int i = 0; i < 5; ++i)
            model.moveDown();
        QCOMPARE(model.selectedIndex(), 5);
        // Any change to the search text puts the selection back on the first row.
        model.setSearchText(QStringLiteral("d"));
        QCOMPARE(model.selectedIndex(), 0);

        // Return right after a keystroke acts on the rows for that text.
        model.setSearchText(QStringLiteral("draft 3"));
        // The body has no placeholder, so the copy goes straight to the clipboard even with
        // variable filling on.
        model.copySelectedPrompt();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("body 3"));
    }

    void libraryChangeKeepsTheSelection() {
        Fixture f;
        QList<PromptPtr> prompts;
        for (int i = 0; i < 4; ++i)
            prompts.append(f.add(QStringLiteral("p%1").arg(i), QStringLiteral("b%1").arg(i), at(8, i)));
        QuickAccessViewModel& model = f.open();
        // Rows run p3, p2, p1, p0, newest first, so three Downs select index 3, which is p0.
        model.moveDown();
        model.moveDown();
        model.moveDown();
        QSignalSpy rows(&model, &QuickAccessViewModel::rowsChanged);
        f.context.remove(prompts.at(0));
        f.context.remove(prompts.at(1));
        // Both removals are handled in one pass, giving a single rowsChanged.
        f.context.processPendingChanges();
        QCOMPARE(rows.count(), 1);
        QCOMPARE(model.count(), 2);
        // The selection is not clamped: it stays at 3 with only p3 and p2 left, so it points past
        // the last row.
        QCOMPARE(model.selectedIndex(), 3);

        // Return on a row that is gone does nothing; Down comes back into the list.
        QSignalSpy close(&model, &QuickAccessViewModel::closeRequested);
        model.copySelectedPrompt();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(close.count(), 0);
        model.moveDown();
        // From the out-of-range index, Down lands on the last row, 1.
        QCOMPARE(model.selectedIndex(), 1);
    }

    void returnOnNoRowDoesNothing() {
        Fixture f;
        f.add(QStringLiteral("Alpha"), QStringLiteral("a"));
        QuickAccessViewModel& model = f.open();
        // No prompt matches "zzz", so the list is empty and there is no row to act on.
        model.setSearchText(QStringLiteral("zzz"));
        QSignalSpy close(&model, &QuickAccessViewModel::closeRequested);
        model.copySelectedPrompt();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(!f.toasts.isShowing());
        QCOMPARE(close.count(), 0);
        QCOMPARE(model.searchText(), QStringLiteral("zzz"));
    }

    // The rows cover both ways a pick ends. With a placeholder and filling on, the sheet opens.
    // Otherwise the body is copied as it is, a toast names the title and the panel closes. The
    // empty-title row shows that the toast quotes the title as stored, not the "Untitled" the list
    // shows.
    void pick_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("fillVariables");
        QTest::addColumn<bool>("opensSheet");
        QTest::addColumn<QString>("toast");
        QTest::newRow("placeholder, filling on") << "Reply"
                                                 << "Dear {name}," << true << true << QString();
        QTest::newRow("placeholder, filling off")
            << "Reply"
            << "Dear {name}," << false << false << "Copied \"Reply\" to clipboard";
        QTest::newRow("no placeholder") << "Plain"
                                        << "Just text" << true << false << "Copied \"Plain\" to clipboard";
        QTest::newRow("empty title") << ""
                                     << "Just text" << true << false << "Copied \"\" to clipboard";
    }

    void pick() {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(bool, fillVariables);
        QFETCH(bool, opensSheet);
        QFETCH(QString, toast);
        Fixture f;
        f.defaults.setValue(SettingsKeys::enableVariableSubstitution, fillVariables);
        const PromptPtr prompt = f.add(title, body);
        QuickAccessViewModel& model = f.open();
        // A blank search still matches every prompt, and it makes the reset to an empty search
        // after a copy visible below.
        model.setSearchText(QStringLiteral(" "));
        QSignalSpy close(&model, &QuickAccessViewModel::closeRequested);
        QSignalSpy sheet(&model, &QuickAccessViewModel::showVariableSubstitutionChanged);

        model.copySelectedPrompt();
        // While the sheet is open nothing is copied and the panel stays open; the prompt waits in
        // pendingPrompt.
        if (opensSheet) {
            QCOMPARE(sheet.count(), 1);
            QVERIFY(model.showVariableSubstitution());
            QCOMPARE(model.pendingPrompt(), prompt);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
            QCOMPARE(close.count(), 0);
            return;
        }
        QCOMPARE(sheet.count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), body);
        QVERIFY(f.toasts.isShowing());
        QCOMPARE(f.toasts.message(), toast);
        QCOMPARE(close.count(), 1);
        // A finished copy clears the search and puts the selection back on the first row.
        QCOMPARE(model.searchText(), QString());
        QCOMPARE(model.selectedIndex(), 0);
    }

    void fillInSheet() {
        Fixture f;
        f.add(QStringLiteral("Other"), QStringLiteral("x"), at(9));
        const PromptPtr reply = f.add(QStringLiteral("Reply"), QStringLiteral("Dear {name},"), at(8));
        QuickAccessViewModel& model = f.open();
        model.setSearchText(QStringLiteral("e"));
        // "Other" (09:00) sorts above "Reply" (08:00) and both contain "e", so index 1 is Reply.
        // Filling is on by default, so picking Reply opens the sheet.
        model.selectAndCopy(1);
        QCOMPARE(model.selectedIndex(), 1);
        QCOMPARE(model.pendingPrompt(), reply);

        // Cancel: nothing copied, the panel stays with its search and selection.
        QSignalSpy close(&model, &QuickAccessViewModel::closeRequested);
        model.cancelVariableSheet();
        QVERIFY(!model.showVariableSubstitution());
        QVERIFY(!model.pendingPrompt());
        QCOMPARE(model.searchText(), QStringLiteral("e"));
        QCOMPARE(model.selectedIndex(), 1);
        QCOMPARE(close.count(), 0);

        // Copy from the sheet: the filled text goes to the clipboard and the view resets.
        model.copySelectedPrompt();
        model.completeVariableSheet(QStringLiteral("Dear Ada,"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dear Ada,"));
        QCOMPARE(f.toasts.message(), QStringLiteral("Copied \"Reply\" to clipboard"));
        QVERIFY(!model.showVariableSubstitution());
        QVERIFY(!model.pendingPrompt());
        QCOMPARE(model.searchText(), QString());
        QCOMPARE(model.selectedIndex(), 0);
        QCOMPARE(close.count(), 1);
    }

    void fillVariablesToggleWritesTheSetting() {
        Fixture f;
        QuickAccessViewModel& model = f.open();
        // A fresh settings file leaves variable filling on.
        QVERIFY(model.enableVariableSubstitution());
        QSignalSpy changed(&model, &QuickAccessViewModel::enableVariableSubstitutionChanged);
        model.toggleFillVariables();
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), false);
        QCOMPARE(changed.count(), 1);
        // The signal carries the new value.
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        model.toggleFillVariables();
        QCOMPARE(f.defaults.value(SettingsKeys::enableVariableSubstitution).toBool(), true);
    }

    void escapeClearsAndCloses() {
        Fixture f;
        f.add(QStringLiteral("Alpha"), QStringLiteral("a"));
        QuickAccessViewModel& model = f.open();
        model.setSearchText(QStringLiteral("alp"));
        QSignalSpy close(&model, &QuickAccessViewModel::closeRequested);
        // Escape clears the search and asks to close without copying.
        model.handleEscapeKey();
        QCOMPARE(model.searchText(), QString());
        QCOMPARE(close.count(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void listRows() {
        Fixture f;
        QList<TagPtr> tags;
        for (int i = 1; i <= 5; ++i)
            tags.append(std::make_shared<Tag>(QStringLiteral("tag%1").arg(i), QStringLiteral("00FF00")));
        // Pinned at 09:00. The untitled prompt, updated at 10:00, is the newest unpinned one, so
        // it comes before "Plain".
        f.add(QStringLiteral("Pinned"), QStringLiteral("p"), at(8), at(9));
        const PromptPtr tagged = f.add(QString(), QString(), at(10));
        tagged->setTags(tags);
        f.add(QStringLiteral("Plain"), QStringLiteral("body"), at(9));
        QuickAccessViewModel& model = f.open();
        QuickAccessListModel rows(model);
        using Kind = QuickAccessListModel::RowKind;
        const auto kind = [&](int row) { return Kind(rows.index(row).data(QuickAccessListModel::KindRole).toInt()); };

        // The rows are: the PINNED header, Pinned, the ALL PROMPTS header, the untitled prompt,
        // then Plain.
        QCOMPARE(rows.rowCount(), 5);
        QCOMPARE(kind(0), Kind::PinnedHeader);
        QCOMPARE(rows.index(0).data().toString(), QStringLiteral("PINNED"));
        QCOMPARE(rows.index(1).data().toString(), QStringLiteral("Pinned"));
        QCOMPARE(kind(2), Kind::AllPromptsHeader);
        QCOMPARE(rows.index(2).data().toString(), QStringLiteral("ALL PROMPTS"));
        // An empty title is shown as "Untitled", and its empty body stays empty.
        QCOMPARE(rows.index(3).data().toString(), QStringLiteral("Untitled"));
        QCOMPARE(rows.index(3).data(QuickAccessListModel::BodyRole).toString(), QString());
        const QVariantList shown = rows.index(3).data(QuickAccessListModel::TagsRole).toList();
        // Of the five tags only the first three are given as chips, in their order.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(2).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("tag3"));
        QVERIFY(!rows.index(4).data(QuickAccessListModel::HasTagsRole).toBool());
        // A screen reader hears the title, then the pin, the chips shown and the body's first line.
        QCOMPARE(rows.index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Pinned"));
        // The pin is spoken as "Pinned." before the body's first line.
        QCOMPARE(rows.index(1).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Pinned. p"));
        QCOMPARE(rows.index(3).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Untitled"));
        // With an empty body, only the chips are spoken.
        QCOMPARE(rows.index(3).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Tags: tag1, tag2, tag3"));
        QCOMPARE(rows.index(4).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("body"));
        for (int row = 0; row < rows.rowCount(); ++row)
            QCOMPARE(rows.rowOfPromptIndex(rows.promptIndexOfRow(row)), kind(row) == Kind::Prompt ? row : -1);
        // Selected index 0 is the first prompt, which sits on row 1 under its header.
        QVERIFY(rows.index(1).data(QuickAccessListModel::SelectedRole).toBool());

        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        model.moveDown();
        // One dataChanged comes for the row losing the selection and one for the row gaining it.
        // Down skips the ALL PROMPTS header, going from row 1 to row 3.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!rows.index(1).data(QuickAccessListModel::SelectedRole).toBool());
        QVERIFY(rows.index(3).data(QuickAccessListModel::SelectedRole).toBool());

        // Without a pinned match there is no header at all.
        model.setSearchText(QStringLiteral("plain"));
        // Neither header is shown, so the single match is row 0.
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(kind(0), Kind::Prompt);
        // Only pinned matches: their header and no other.
        model.setSearchText(QStringLiteral("pinned"));
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(kind(0), Kind::PinnedHeader);
    }

    void emptyStateText() {
        Fixture f;
        QuickAccessViewModel& model = f.open();
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.emptyStateText(), QStringLiteral("Start typing to search"));
        model.setSearchText(QStringLiteral("   "));
        QCOMPARE(model.count(), 0);
        // A blank-only search still switches the empty-state text, even though it filters nothing
        // out.
        QCOMPARE(model.emptyStateText(), QStringLiteral("No prompts found"));
    }
};

CORVANTHINE_TEST_MAIN_WITH(QGuiApplication, TestQuickAccessViewModel)
#include "test_quick_access_view_model.moc"
