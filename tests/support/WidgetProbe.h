#pragma once

#include "logic/settings/AppearanceMode.h"
#include "ui/kit/SemanticStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <cmath>
#include <utility>

// What a person meets in a window, read from its widgets: the Tab order, how a window is decorated and the
// colours it draws.
namespace WidgetProbe {

// The widgets Tab visits in a window, in order, from `start` (the first to have the focus) round to the
// last before it: shown, enabled and taking the focus by Tab.
inline QList<QWidget*> focusChain(QWidget* start) {
    QList<QWidget*> chain{start};
    QWidget* window = start->window();
    for (QWidget* widget = start->nextInFocusChain(); widget && widget != start; widget = widget->nextInFocusChain()) {
        if (widget != window && widget->isVisibleTo(window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !chain.contains(widget))
            chain.append(widget);
    }
    return chain;
}

inline bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Whether, under Tab, no button comes before a text field.
inline bool fieldsBeforeButtons(const QList<QWidget*>& chain) {
    bool buttonSeen = false;
    for (QWidget* widget : chain) {
        if (isTextField(widget) && buttonSeen)
            return false;
        buttonSeen = buttonSeen || qobject_cast<QAbstractButton*>(widget) != nullptr;
    }
    return true;
}

// What a test message calls a widget: its object name, else its accessible name or text, else its class.
inline QString describe(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    return QString::fromLatin1(widget->metaObject()->className());
}

// Whether `next` reads after `previous` on screen: in the same row and to its right, else below it. Two
// areas share a row where the middle of either lies within the other's height (a caption beside its switch).
inline bool readsAfter(const QRect& previous, const QRect& next) {
    const auto within = [](int y, const QRect& area) { return y >= area.top() && y <= area.bottom(); };
    const bool sameRow = within(next.center().y(), previous) || within(previous.center().y(), next);
    return sameRow ? next.center().x() > previous.center().x() : next.center().y() > previous.center().y();
}

inline QRect screenArea(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

// Whether the keyboard going from `previous` to `next` follows the eye. A window is read group by group
// (cards side by side are each read to their end, the left one first), so the two are compared as the
// groups that hold them within the innermost widget holding both.
inline bool tabStepReadsOn(const QWidget* previous, const QWidget* next) {
    QList<const QWidget*> previousLine;
    for (const QWidget* widget = previous; widget; widget = widget->parentWidget())
        previousLine.prepend(widget);
    QList<const QWidget*> nextLine;
    for (const QWidget* widget = next; widget; widget = widget->parentWidget())
        nextLine.prepend(widget);
    qsizetype shared = 0;
    while (shared < previousLine.size() && shared < nextLine.size() && previousLine.at(shared) == nextLine.at(shared))
        ++shared;
    // One inside the other: the one that holds the other reads first (a list before the button in it).
    if (shared == previousLine.size() || shared == nextLine.size())
        return shared == previousLine.size();
    return readsAfter(screenArea(previousLine.at(shared)), screenArea(nextLine.at(shared)));
}

// Whether the span from `start` to `end` shows whole within `holderStart` to `holderEnd`; where it is
// longer, whether its start shows or it fills the holder.
inline bool spanInSight(int start, int end, int holderStart, int holderEnd) {
    if (end - start <= holderEnd - holderStart)
        return start >= holderStart && end <= holderEnd;
    return (start >= holderStart && start < holderEnd) || (start <= holderStart && end >= holderEnd);
}

// Whether a person sees all of the widget: shown, lying whole inside the window and every scroll area or
// other holder around it (or, where it is larger than a holder, its start or a holder filled with it), and
// not made wholly transparent by an effect on it or on what holds it.
inline bool isSeen(const QWidget* widget) {
    if (!widget->isVisible())
        return false;
    const QWidget* window = widget->window();
    const QRect area(widget->mapTo(window, QPoint()), widget->size());
    for (const QWidget* at = widget->parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        const QRect holder(at->mapTo(window, QPoint()), at->size());
        if (!spanInSight(area.left(), area.right() + 1, holder.left(), holder.right() + 1) ||
            !spanInSight(area.top(), area.bottom() + 1, holder.top(), holder.bottom() + 1))
            return false;
    }
    for (const QWidget* at = widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        const auto* fade = qobject_cast<const QGraphicsOpacityEffect*>(at->graphicsEffect());
        if (fade && fade->isEnabled() && fade->opacity() <= 0.0)
            return false;
    }
    return true;
}

// One step of the keyboard from one stop to the next, and whether it followed the eye once taken (a scroll
// area brings the stop the keyboard comes to into sight).
struct TabStep {
    QWidget* from;
    QWidget* to;
    bool readsOn;
    // Whether `to` could be seen as the keyboard landed on it.
    bool seen;
};

// The steps Tab (or Shift+Tab, `forward` false) takes round the active window, from the focus widget until it
// is back there. A text box that types the Tab itself is left with Ctrl+Tab, as a person leaves it. Empty
// when the keyboard got stuck.
inline QList<TabStep> walkTab(bool forward) {
    // Laid out as shown: a section just shown settles its place on the next turn of the event loop.
    QCoreApplication::processEvents();
    QWidget* start = QApplication::focusWidget();
    QList<TabStep> steps;
    QWidget* from = start;
    while (from && steps.size() < 200) {
        const Qt::Key key = forward ? Qt::Key_Tab : Qt::Key_Backtab;
        const Qt::KeyboardModifiers shift = forward ? Qt::NoModifier : Qt::ShiftModifier;
        QTest::keyClick(from, key, shift);
        if (QApplication::focusWidget() == from)
            QTest::keyClick(from, key, shift | Qt::ControlModifier);
        QWidget* to = QApplication::focusWidget();
        if (!to || to == from)
            return {};
        steps.append({from, to, tabStepReadsOn(from, to), isSeen(to)});
        if (to == start)
            return steps;
        from = to;
    }
    return {};
}

// Each step of Tab round the active window that goes against the order on screen (top to bottom, left to
// right within a row), as "A -> B", counted from the stop that reads first; and a note where Shift+Tab does
// not take the same stops backwards. Empty when the keyboard goes where the eye goes.
inline QStringList tabStepsAgainstReading() {
    const QList<TabStep> forward = walkTab(true);
    if (forward.isEmpty())
        return {QStringLiteral("Tab got stuck at ") + describe(QApplication::focusWidget())};
    // The stop that reads first: none reads before it, group by group (a column beside a taller one is read
    // first when it stands on the left, even where the other's top stop stands higher).
    QWidget* first = forward.first().from;
    for (const TabStep& step : forward) {
        if (step.to != first && tabStepReadsOn(step.to, first))
            first = step.to;
    }
    QStringList slips;
    QList<QWidget*> stops;
    for (const TabStep& step : forward) {
        stops.append(step.from);
        if (step.to != first && !step.readsOn)
            slips.append(describe(step.from) + QStringLiteral(" -> ") + describe(step.to));
    }

    QList<QWidget*> backwards;
    for (const TabStep& step : walkTab(false))
        backwards.prepend(step.from);
    // Round from the same start: the start, then the others in the opposite order.
    if (!backwards.isEmpty())
        backwards.prepend(backwards.takeLast());
    if (backwards != stops) {
        QStringList names;
        for (const QWidget* stop : std::as_const(backwards))
            names.append(describe(stop));
        slips.append(QStringLiteral("Shift+Tab goes ") + names.join(QStringLiteral(", ")));
    }
    return slips;
}

// Each stop of Tab round the active window, then of Shift+Tab round it back, that a person cannot see whole
// as the keyboard lands on it, or that a screen reader can only call by its kind: "unseen: A" (with
// "(Shift+Tab)" where only that way misses it) or "unnamed: A". Empty when every stop shows and has a name.
// Each way goes round twice, so that every scrolled holder is also entered from outside while it shows the
// end the keyboard left it at, the far one from where the keyboard comes in.
inline QStringList tabStopsUnseenOrUnnamed() {
    QStringList faults;
    for (const bool forward : {true, true, false, false}) {
        const QList<TabStep> steps = walkTab(forward);
        if (steps.isEmpty())
            return {QStringLiteral("Tab got stuck at ") + describe(QApplication::focusWidget())};
        for (const TabStep& step : steps) {
            QWidget* stop = step.to;
            const QString unseen = QStringLiteral("unseen: ") + describe(stop);
            const QString unseenThisWay = forward ? unseen : unseen + QStringLiteral(" (Shift+Tab)");
            if (!step.seen && !faults.contains(unseen) && !faults.contains(unseenThisWay))
                faults.append(unseenThisWay);
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(stop);
            const QString unnamed = QStringLiteral("unnamed: ") + describe(stop);
            if ((!reader || reader->text(QAccessible::Name).trimmed().isEmpty()) && !faults.contains(unnamed))
                faults.append(unnamed);
        }
    }
    return faults;
}

// A sheet attached to the window it is opened over: window-modal, and without a frame of the window
// manager's, so no title bar offers the minimise and maximise buttons a sheet does not have.
inline bool isAttachedSheet(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::WindowType_Mask) == Qt::Dialog && (flags & Qt::FramelessWindowHint) &&
           window->windowModality() == Qt::WindowModal && window->parentWidget();
}

// The colour a widget draws (in `area`, else anywhere) that stands out most from `background`: a symbol's
// own colour, where it is solid, with the contrast of that colour on the background.
inline std::pair<QColor, qreal> strongestColour(QWidget* widget, const QColor& background, QRect area = {}) {
    const QImage image = widget->grab().toImage();
    area = area.isNull() ? image.rect() : area & image.rect();
    std::pair<QColor, qreal> strongest{background, 1.0};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const qreal ratio = contrastRatio(colour, background);
            if (ratio > strongest.second)
                strongest = {colour, ratio};
        }
    }
    return strongest;
}

// The rows of a test table with the column "mode": the application's own light and dark appearances.
inline void addAppearanceRows() {
    QTest::addColumn<AppearanceMode>("mode");
    QTest::newRow("light") << AppearanceMode::Light;
    QTest::newRow("dark") << AppearanceMode::Dark;
}

// The rows of a test table with the column "way": each way a person flips a checkable button, a click,
// Space, and a screen reader's Toggle action (which toggles it without a click).
inline void addFlipRows() {
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << QStringLiteral("click");
    QTest::newRow("Space") << QStringLiteral("space");
    QTest::newRow("Toggle action") << QStringLiteral("toggle");
}

// Flips `button` the way a row of addFlipRows() names.
inline void flip(QAbstractButton* button, const QString& way) {
    if (way == QLatin1String("click"))
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    else if (way == QLatin1String("space"))
        QTest::keyClick(button, Qt::Key_Space);
    else
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
}

// The rows of a test table with the column "key": each key that asks for a context menu from the keyboard.
inline void addMenuKeyRows() {
    QTest::addColumn<QString>("key");
    QTest::newRow("Menu key") << QStringLiteral("Menu");
    QTest::newRow("Shift+F10") << QStringLiteral("Shift+F10");
}

// Presses `key` ("Menu", or keys such as "Shift+F10") in the window of `widget` as X11 hands it to Qt: the Menu
// key comes as the window system's keyboard request for a context menu and then as the key itself (which goes
// to the menu, where one opened); any other key as a key alone.
inline void pressMenuKey(QWidget* widget, const QString& key) {
    QWindow* window = widget->window()->windowHandle();
    if (key == QLatin1String("Menu")) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, window->mapFromGlobal(QCursor::pos()), QCursor::pos());
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(window, &request);
        QTest::keyClick(window, Qt::Key_Menu);
    } else {
        const QKeySequence keys(key);
        QTest::keyClick(window, keys[0].key(), keys[0].keyboardModifiers());
    }
}

// Shows `window` and gives it the keyboard, as a window manager does a window the user brings forward.
// False when it never became active.
inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Closes the menu or other popup left open, so the next test starts without one.
inline void closeOpenPopup() {
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Whether two colours are of one hue: a lighter or darker shade of the accent is still the accent.
inline bool sameHue(const QColor& a, const QColor& b) {
    return std::abs(a.hslHueF() - b.hslHueF()) < 0.02;
}

// The box in which a widget draws something other than the colour of its top-left corner.
inline QRect paintedBounds(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(0, 0);
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The window manager's close of a window (its close button, Alt+F4) as Qt hands it to the window: a
// spontaneous close event (a QWindow::close() of the application's own is not spontaneous). True when
// the window took it, and so goes.
inline bool closeAsWindowManager(QWidget* window) {
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    // As QTest does: sendEvent() would take the spontaneous mark off.
    qApp->notify(window, &event);
    return event.isAccepted();
}

// The ways to leave an alert other than its buttons: the rows of a test table with the column "key"
// (a key, or 0 for the window's close button), for answerAlert().
inline void addAlertAnswers() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("window closed") << 0;
}

// Answers an alert as a person does: with a key where the keyboard focus is, or (key 0) with the window's
// close button, as a window manager sends it. False when the alert never took the keyboard.
[[nodiscard]] inline bool answerAlert(QWidget* alert, int key) {
    // A window manager gives the alert the keyboard; the offscreen platform needs to be asked.
    alert->activateWindow();
    if (!QTest::qWaitFor([alert] { return QApplication::activeWindow() == alert; }))
        return false;
    if (key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    else
        alert->windowHandle()->close();
    return true;
}

} // namespace WidgetProbe
