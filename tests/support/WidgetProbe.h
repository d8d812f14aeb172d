#pragma once

#include "logic/settings/AppearanceMode.h"
#include "ui/kit/SemanticStyle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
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
