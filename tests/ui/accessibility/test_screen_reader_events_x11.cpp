#include "AccessibilityEvents.h"
#include "TemporaryStore.h"
#include "TestAccessibilityBus.h"
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/PromptVersion.h"
#include "logic/prompts/Tag.h"
#include "logic/settings/UserDefaults.h"
#include "logic/toasts/ToastManager.h"
#include "ui/accessibility/LineEditFirstFocus.h"
#include "ui/accessibility/SpokenNotification.h"
#include "ui/accessibility/ToastAnnouncer.h"
#include "ui/history/VersionHistoryView.h"
#include "ui/history/VersionRow.h"
#include "ui/kit/AppearancePalette.h"
#include "ui/kit/ToastOverlay.h"
#include "ui/library/TagSelectorView.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

QList<AccessibilityEvents::Event> notificationsShown(const AccessibilityEvents& events) {
    QList<AccessibilityEvents::Event> shown;
    for (const AccessibilityEvents::Event& event : events.ofType(QAccessible::ObjectShow)) {
        if (event.role == QAccessible::Notification)
            shown.append(event);
    }
    return shown;
}

} // namespace

// What a screen reader is told as a state a sighted user sees changes. Qt hands accessibility events to
// an update handler only while a screen reader could listen, so this runs on a session with an
// accessibility bus of its own; the widgets' own tests read the same interfaces without one.
class TestScreenReaderEvents : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        installFusionStyle();
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }

    // A tag chip's check state is told each time a click, Space or the Toggle action flips it.
    void aTagChipTellsItsCheckState_data() { WidgetProbe::addFlipRows(); }

    void aTagChipTellsItsCheckState() {
        QFETCH(QString, way);
        TemporaryStore store;
        ToastManager toasts;
        QWidget window;
        auto* selector = new TagSelectorView(store.context(), toasts, &window);
        const auto work = std::make_shared<Tag>(QStringLiteral("Work"), QStringLiteral("7C5CFC"));
        store.context().insert(work);
        selector->setTags({work});
        window.resize(400, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TagChip* chip = selector->tagChips().first();

        AccessibilityEvents events;
        const auto flip = [&] { WidgetProbe::flip(chip, way); };
        for (const bool checked : {true, false}) {
            events.clear();
            flip();
            const QList<AccessibilityEvents::Event> told = events.of(chip, QAccessible::StateChanged);
            QCOMPARE(told.size(), 1);
            QVERIFY(told.first().changed.checked);
            QCOMPARE(told.first().state.checked, checked);
            QCOMPARE(told.first().role, QAccessible::CheckBox);
            QCOMPARE(told.first().name, QStringLiteral("Work"));
        }
    }

    // As the arrow keys move the choice, the row it comes to is told as focused and selected, the row
    // it leaves as no longer selected, and the pane of the entry it now shows.
    void theVersionListTellsOfTheChoiceAndThePane() {
        TemporaryStore store;
        QTemporaryDir folder;
        UserDefaults defaults(folder.filePath(QStringLiteral("settings.ini")));
        ToastManager toasts;
        auto prompt = std::make_shared<Prompt>(QStringLiteral("Title"), QStringLiteral("a\nb"), QList<TagPtr>{});
        store.context().insert(prompt);
        auto version = std::make_shared<PromptVersion>(prompt->id(), QStringLiteral("Older"), QStringLiteral("a"),
                                                       QList<TagPtr>{});
        version->setCreatedAt(QDateTime::currentDateTimeUtc().addSecs(-2 * 3600));
        prompt->appendVersion(version);
        store.context().insert(version);
        QVERIFY(!store.context().save());
        VersionHistoryView sheet(prompt, store.context(), defaults, toasts);
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        auto* current = sheet.findChild<VersionRow*>(QStringLiteral("currentVersionRow"));
        auto* older = sheet.findChild<VersionRow*>(QStringLiteral("versionRow"));
        QWidget* pane = sheet.findChild<QWidget*>(QStringLiteral("detailScroll"));
        current->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(current->hasFocus());

        AccessibilityEvents events;
        QTest::keyClick(current, Qt::Key_Down);
        QCOMPARE(sheet.selectedVersion(), version);
        const QList<AccessibilityEvents::Event> focus = events.of(older, QAccessible::Focus);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.first().role, QAccessible::ListItem);
        QCOMPARE(QAccessible::queryAccessibleInterface(older)->parent()->role(), QAccessible::List);
        QCOMPARE(focus.first().name, QStringLiteral("Version 1, 2 hr. ago"));
        QVERIFY(focus.first().state.selected && focus.first().state.focused);
        const QList<AccessibilityEvents::Event> selected = events.of(older, QAccessible::SelectionAdd);
        QCOMPARE(selected.size(), 1);
        QVERIFY(selected.first().state.selected);
        const QList<AccessibilityEvents::Event> left = events.of(current, QAccessible::SelectionRemove);
        QCOMPARE(left.size(), 1);
        QVERIFY(!left.first().state.selected);
        const QList<AccessibilityEvents::Event> described = events.of(pane, QAccessible::DescriptionChanged);
        QCOMPARE(described.size(), 1);
        QCOMPARE(described.first().description, QStringLiteral("Version 1, 2 hr. ago"));

        events.clear();
        sheet.setViewMode(VersionHistoryView::ViewMode::Diff);
        QCOMPARE(events.of(pane, QAccessible::NameChanged).size(), 1);
        QCOMPARE(events.of(pane, QAccessible::NameChanged).first().name, QStringLiteral("Diff"));
        QCOMPARE(events.of(pane, QAccessible::DescriptionChanged).first().description,
                 QStringLiteral("Version 1, 2 hr. ago, compared with the current version"));
    }

    // The first Tab into a field that was never written to is told as a focus before any report of
    // its caret: a screen reader that hears of the caret first takes the field for the one it is on
    // and says nothing of it.
    void aFieldsFirstFocusIsToldBeforeItsCaret() {
        LineEditFirstFocus::install();
        QWidget window;
        auto* before = new QPushButton(QStringLiteral("New Prompt"), &window);
        auto* field = new QLineEdit(&window);
        field->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());

        AccessibilityEvents events;
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(field->hasFocus());
        const QList<AccessibilityEvents::Event> told = events.of(field);
        const auto focus = std::find_if(told.cbegin(), told.cend(), [](const AccessibilityEvents::Event& event) {
            return event.type == QAccessible::Focus;
        });
        QVERIFY(focus != told.cend());
        QVERIFY(std::none_of(told.cbegin(), focus, [](const AccessibilityEvents::Event& event) {
            return event.type == QAccessible::TextCaretMoved;
        }));
    }

    // A toast is told once, as a notification coming into sight, not before it is in place; a new text
    // while it is up is told too; no window takes the keyboard meanwhile.
    void aToastIsToldOnceAsANotification() {
        ToastManager manager;
        ToastAnnouncer announcer(manager);
        QWidget main;
        main.resize(480, 320);
        new ToastOverlay(manager, &main);
        QDialog sheet(&main);
        sheet.resize(400, 300);
        auto* overlay = new ToastOverlay(manager, &sheet);
        auto* answer = new QPushButton(QStringLiteral("OK"), &sheet);
        main.show();
        sheet.show();
        sheet.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        answer->setFocus();
        QTRY_VERIFY(answer->hasFocus());
        AccessibilityEvents events;
        manager.show(QStringLiteral("Pinned"), 0.6);
        QVERIFY(notificationsShown(events).isEmpty());
        QTRY_COMPARE(notificationsShown(events).size(), 1);
        auto* spoken = overlay->findChild<SpokenNotification*>();
        QVERIFY(spoken);
        QCOMPARE(notificationsShown(events).first().object, spoken);
        QCOMPARE(notificationsShown(events).first().name, QStringLiteral("Pinned"));

        manager.show(QStringLiteral("Unpinned"), 0.6);
        QTRY_COMPARE(notificationsShown(events).size(), 2);
        QCOMPARE(notificationsShown(events).last().object, spoken);
        QCOMPARE(notificationsShown(events).last().name, QStringLiteral("Unpinned"));
        QVERIFY(events.ofType(QAccessible::Focus).isEmpty());
        QVERIFY(answer->hasFocus());
    }
};

CORVANTHINE_ACCESSIBILITY_TEST_MAIN(QApplication, TestScreenReaderEvents)
#include "test_screen_reader_events_x11.moc"
