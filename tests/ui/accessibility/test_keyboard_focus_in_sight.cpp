/*
 * Checks that the holder scrolls a control into sight only when the keyboard arrives on it, and
 * stays where the user left it when the keyboard comes back, follows a mouse press or is passed on
 * by a control that went busy. Fixture builds one window. takeTheWay reads a row's way name, sets
 * up the scroll position, records it in `left` when the holder must not move, and answers a
 * Landing. The test waits for the keyboard to reach the landing's control, then checks either that
 * the landing shows or that the bar still reads `left`. KeyboardFocusInSight::install runs once in
 * initTestCase, before any row.
 */
#include "TestEnvironment.h"
#include "WidgetProbe.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/accessibility/KeyboardFocusInSight.h"
#include "ui/backup/BackupActionButton.h"
#include "ui/fillin/VariableInputField.h"
#include "ui/kit/ScrollArea.h"
#include "ui/settings/VersionHistorySettingsView.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// The space put after each control in the holder's column, so the column is far taller than the
// 420-pixel window and every case has something to scroll.
constexpr int gap = 300;

// NoFocus keeps Tab from stopping on the scroll area itself. An existing layout on the parent is
// reused and taken to be a QVBoxLayout; the Fixture's layout already exists here because members
// are built in declaration order, while a new sheet has none and gets one.
QScrollArea* makeHolder(QWidget* parent) {
    auto* holder = new ScrollArea(parent);
    holder->setWidgetResizable(true);
    holder->setFocusPolicy(Qt::NoFocus);
    holder->setWidget(new QWidget);
    auto* layout = parent->layout() ? static_cast<QVBoxLayout*>(parent->layout()) : new QVBoxLayout(parent);
    layout->addWidget(holder);
    return holder;
}

// A window whose holder overflows: fields far apart, a field drawn in a box under its name, a button that is
// busy with what a click starts, and the history-size stepper; outside the holder a field, a mnemonic for the
// target, a button that hands the keyboard to the target, and a long list.
struct Fixture {
    QTemporaryDir folder;
    // Declared after `folder`, so the temporary folder exists before the settings file is placed
    // in it.
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* outside = new QLineEdit(&window);
    QLabel* mnemonic = new QLabel(QStringLiteral("&Target"), &window);
    QPushButton* handOver = new QPushButton(QStringLiteral("Hand over"), &window);
    QScrollArea* holder = makeHolder(&window);
    QListWidget* list = new QListWidget(&window);
    QLineEdit* before = new QLineEdit;
    QLineEdit* target = new QLineEdit;
    QLineEdit* after = new QLineEdit;
    VariableInputField* framed = new VariableInputField(QStringLiteral("topic"), QString());
    BackupActionButton* busyButton =
        new BackupActionButton(QStringLiteral("square.and.arrow.up"), QStringLiteral("Export"), QStringLiteral("..."));
    VersionHistorySettingsView* stepper = nullptr;
    std::unique_ptr<QWidget> other;
    // Where the user left the holder before taking the way back.
    int left = -1;

    Fixture() {
        // Set before the stepper is built, so the stepper starts from 190 rather than from
        // whatever the fresh file holds.
        defaults.setValue(SettingsKeys::versionHistoryLimit, 190);
        stepper = new VersionHistorySettingsView(defaults);
        // A click turns the button busy, which is the case of a busy control passing the keyboard
        // on.
        QObject::connect(busyButton, &QPushButton::clicked, busyButton, [this] { busyButton->setBusy(true); });
        QObject::connect(handOver, &QPushButton::clicked, target,
                         [this] { KeyboardFocusInSight::moveKeyboardTo(target); });
        // Makes Alt+T, sent in the mnemonic way, put the keyboard on the target.
        mnemonic->setBuddy(target);
        auto* row = new QHBoxLayout;
        row->addWidget(outside);
        row->addWidget(mnemonic);
        row->addWidget(handOver);
        layout->insertLayout(0, row);
        for (int item = 1; item <= 100; ++item)
            list->addItem(QStringLiteral("tag %1").arg(item));
        // A fixed 100 pixels for 100 rows makes the list overflow, so row 80 can sit out of sight.
        list->setFixedHeight(100);
        layout->addWidget(list);
        auto* column = new QVBoxLayout(holder->widget());
        for (QWidget* control : std::initializer_list<QWidget*>{before, target, after, framed, busyButton, stepper}) {
            column->addWidget(control);
            column->addSpacing(gap);
        }
        window.resize(320, 420);
        if (!WidgetProbe::showActive(&window))
            qWarning("the window did not become active");
    }

    ~Fixture() { WidgetProbe::closeOpenPopup(); }

    QScrollBar* bar() const { return holder->verticalScrollBar(); }

    void keyboardOn(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        QTest::qWait(10);
    }

    // Scrolls the holder so the top of `control` is cut off by its edge: a person can still press it.
    void cutTopOf(QWidget* control) {
        // The control's top in holder coordinates plus 6 scrolls it just past the edge: a control
        // at y 900 gives a bar value of 906, hiding its top 6 pixels and leaving its lower part
        // pressable.
        bar()->setValue(control->mapTo(holder->widget(), QPoint()).y() + 6);
        QVERIFY(!WidgetProbe::isSeen(control));
        // The scroll position that a way which must not scroll is compared against at the end.
        left = bar()->value();
    }

    // Tab lands the keyboard on the target, which brings it into sight; scrolling back to 0 then
    // hides it again, since `before` and a 300-pixel gap sit above it.
    void keyboardOnTargetScrolledAway() {
        keyboardOn(before);
        QTest::keyClick(before, Qt::Key_Tab);
        QTest::qWait(10);
        QVERIFY(target->hasFocus());
        QVERIFY(WidgetProbe::isSeen(target));
        bar()->setValue(0);
        QVERIFY(!WidgetProbe::isSeen(target));
        // With the keyboard already on the target, any later scroll away from 0 means a return
        // moved the holder.
        left = 0;
    }

    void activate(QWidget* which) { QVERIFY(WidgetProbe::showActive(which)); }

    // A menu over the target, open until `close` has closed it.
    void withMenu(const std::function<void(QMenu&)>& close) {
        QMenu menu(target);
        menu.addAction(QStringLiteral("Copy"));
        menu.popup(target->mapToGlobal(QPoint(4, 4)));
        // QTRY waits until the popup has actually opened and taken the keyboard before `close`
        // runs.
        QTRY_COMPARE(QApplication::activePopupWidget(), &menu);
        close(menu);
        QTRY_VERIFY(!menu.isVisible());
        // Qt's offscreen windows take the keyboard from the window under a menu, where X11's do not.
        activate(&window);
    }

    void holdMoreToTheLimit() {
        StepperButton* more = stepper->incrementButton();
        // Four pixels above the bottom edge lies in the part cutTopOf leaves in sight.
        const QPoint bottom(more->width() / 2, more->height() - 4);
        QTest::mousePress(more, Qt::LeftButton, {}, bottom);
        // The press is held until the value reaches the limit of 200, and only then released.
        QTRY_COMPARE(stepper->value(), qint64(200));
        QTest::mouseRelease(more, Qt::LeftButton, {}, bottom);
    }

    void pressAtBottom(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(control->width() / 2, control->height() - 4));
    }

    void tabFromOutsideTo(QWidget* control) {
        // Puts `control` straight after `outside` in the tab order, so one Tab from outside moves
        // onto it.
        QWidget::setTabOrder(outside, control);
        keyboardOn(outside);
        QTest::keyClick(outside, Qt::Key_Tab);
    }
};

// The control the keyboard is on after a way, and what must then show of it: the control, with what is drawn
// for it, or a list's keyboard row.
struct Landing {
    QWidget* control = nullptr;
    // Its default reads `control`, which is initialised first, so `{f.target}` makes both the
    // control and the part that must show the target.
    QWidget* whole = control;
    QListWidgetItem* row = nullptr;
};

bool shows(const Landing& landing) {
    // With no row named, the whole drawn control must be in sight; with one, the list must be in
    // sight and the row's rectangle inside its viewport.
    if (!landing.row)
        return WidgetProbe::isSeen(landing.whole);
    QListWidget* list = landing.row->listWidget();
    return WidgetProbe::isSeen(list) && list->viewport()->rect().contains(list->visualItemRect(landing.row));
}

// Puts the keyboard on a control with the holder scrolled away, then takes one way back to it; answers where
// the keyboard then is.
Landing takeTheWay(Fixture& f, const QString& way) {
    // Each way returns on its own. An unknown name falls through to an empty Landing, whose null
    // control fails the check in the test.
    if (way == QLatin1String("menu closed")) {
        f.keyboardOnTargetScrolledAway();
        f.withMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
        return {f.target};
    }
    if (way == QLatin1String("menu item chosen")) {
        f.keyboardOnTargetScrolledAway();
        f.withMenu([](QMenu& menu) {
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().first()).center());
        });
        return {f.target};
    }
    if (way == QLatin1String("window deactivated")) {
        f.keyboardOnTargetScrolledAway();
        // Kept in the fixture so the other window lives on until the fixture ends.
        f.other = std::make_unique<QWidget>();
        f.activate(f.other.get());
        f.activate(&f.window);
        return {f.target};
    }
    if (way == QLatin1String("alert answered")) {
        f.keyboardOnTargetScrolledAway();
        auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Unsaved Changes"), QString(),
                                      QMessageBox::Cancel, &f.window);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        f.activate(alert);
        QTest::keyClick(alert, Qt::Key_Escape);
        // As a window manager gives the keyboard back to the window under a closed alert.
        f.activate(&f.window);
        return {f.target};
    }
    if (way == QLatin1String("click")) {
        f.keyboardOn(f.before);
        f.cutTopOf(f.target);
        f.pressAtBottom(f.target);
        return {f.target};
    }
    if (way == QLatin1String("stepper pressed to its limit")) {
        f.keyboardOn(f.before);
        // The landing names the decrement button as where the keyboard is expected once the
        // increment button reaches the limit.
        f.cutTopOf(f.stepper->incrementButton());
        f.pressAtBottom(f.stepper->incrementButton());
        return {f.stepper->decrementButton()};
    }
    if (way == QLatin1String("stepper held to its limit")) {
        // Starting at 170 gives the held button some distance to repeat through before it stops at
        // 200.
        f.defaults.setValue(SettingsKeys::versionHistoryLimit, 170);
        f.keyboardOn(f.before);
        f.cutTopOf(f.stepper->incrementButton());
        f.holdMoreToTheLimit();
        return {f.stepper->decrementButton()};
    }
    if (way == QLatin1String("busy button done")) {
        f.keyboardOn(f.before);
        f.cutTopOf(f.busyButton);
        f.pressAtBottom(f.busyButton);
        QTest::qWait(10);
        // Ending the busy state is what hands the keyboard back to the button, with the holder
        // left at `left`.
        f.busyButton->setBusy(false);
        return {f.busyButton};
    }
    if (way == QLatin1String("busy while a dialog covers its window")) {
        // The keyboard is put on the button before its top is cut, so no arrival remains to be
        // handled when the busy state changes under the dialog.
        KeyboardFocusInSight::moveKeyboardTo(f.busyButton);
        QTest::qWait(10);
        f.cutTopOf(f.busyButton);
        auto* dialog = new QDialog(&f.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        f.activate(dialog);
        f.busyButton->setBusy(true);
        dialog->close();
        f.activate(&f.window);
        QTest::keyClick(f.busyButton, Qt::Key_Space);
        return {f.busyButton};
    }
    if (way == QLatin1String("Tab")) {
        f.keyboardOn(f.before);
        QTest::keyClick(f.before, Qt::Key_Tab);
        return {f.target};
    }
    if (way == QLatin1String("Shift+Tab")) {
        f.keyboardOn(f.after);
        // The target is now above the view, so Shift+Tab from `after` has to scroll up to it.
        f.bar()->setValue(f.bar()->maximum());
        QTest::keyClick(f.after, Qt::Key_Backtab, Qt::ShiftModifier);
        return {f.target};
    }
    if (way == QLatin1String("Tab from outside the holder")) {
        // Scrolling to the bottom puts `before` out of sight ahead of the Tab into it.
        f.bar()->setValue(f.bar()->maximum());
        f.tabFromOutsideTo(f.before);
        return {f.before};
    }
    if (way == QLatin1String("mnemonic")) {
        f.keyboardOn(f.before);
        QTest::keyClick(&f.window, Qt::Key_T, Qt::AltModifier);
        return {f.target};
    }
    if (way == QLatin1String("program moves the keyboard")) {
        f.keyboardOn(f.before);
        KeyboardFocusInSight::moveKeyboardTo(f.target);
        return {f.target};
    }
    if (way == QLatin1String("click outside hands the keyboard in")) {
        f.keyboardOn(f.before);
        QTest::mouseClick(f.handOver, Qt::LeftButton);
        return {f.target};
    }
    if (way == QLatin1String("field in a box under its name")) {
        f.keyboardOn(f.before);
        KeyboardFocusInSight::moveKeyboardTo(f.framed->textBox());
        // The whole framed field must show, not only its text box.
        return {f.framed->textBox(), f.framed};
    }
    if (way == QLatin1String("list with its row scrolled away")) {
        // Row 80 is made current and then scrolled out of view, so arriving on the list must bring
        // that row back.
        f.list->setCurrentRow(80);
        f.list->scrollToTop();
        f.tabFromOutsideTo(f.list);
        return {f.list, f.list, f.list->item(80)};
    }
    if (way == QLatin1String("list with no row")) {
        f.list->scrollToBottom();
        f.tabFromOutsideTo(f.list);
        return {f.list, f.list, f.list->item(0)};
    }
    if (way == QLatin1String("new sheet")) {
        f.keyboardOnTargetScrolledAway();
        auto* sheet = new QDialog(&f.window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        // A new sheet whose only field sits below 300 pixels of space in a 160-pixel sheet, so it
        // starts out of sight.
        QScrollArea* holder = makeHolder(sheet);
        auto* column = new QVBoxLayout(holder->widget());
        column->addSpacing(gap);
        auto* first = new QLineEdit;
        column->addWidget(first);
        sheet->resize(240, 160);
        f.activate(sheet);
        return {first};
    }
    return {};
}

} // namespace

class TestKeyboardFocusInSight : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KeyboardFocusInSight::install(); }

    // The keyboard arriving on a control brings it into sight, whole with what is drawn for it; the keyboard
    // coming back, following a mouse press or passed on by a control that went busy, leaves the holder where
    // the user left it.
    void onlyTheKeyboardArrivingScrolls_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("scrolls");
        // These ways must leave the bar at `left`; the second group must show the landing.
        for (const char* way : {"menu closed", "menu item chosen", "window deactivated", "alert answered", "click",
                                "stepper pressed to its limit", "stepper held to its limit", "busy button done",
                                "busy while a dialog covers its window"})
            QTest::newRow(way) << QString::fromLatin1(way) << false;
        for (const char* way :
             {"Tab", "Shift+Tab", "Tab from outside the holder", "mnemonic", "program moves the keyboard",
              "click outside hands the keyboard in", "field in a box under its name", "list with its row scrolled away",
              "list with no row", "new sheet"})
            QTest::newRow(way) << QString::fromLatin1(way) << true;
    }

    void onlyTheKeyboardArrivingScrolls() {
        QFETCH(QString, way);
        QFETCH(bool, scrolls);
        Fixture f;
        const Landing landing = takeTheWay(f, way);
        QVERIFY(landing.control);
        // The wait gives any deferred scroll time to happen, so one that arrives late still fails
        // the row.
        QTest::qWait(20);
        QTRY_VERIFY(landing.control->hasFocus());
        if (scrolls)
            QVERIFY(shows(landing));
        else
            QCOMPARE(f.bar()->value(), f.left);
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestKeyboardFocusInSight)
#include "test_keyboard_focus_in_sight.moc"
