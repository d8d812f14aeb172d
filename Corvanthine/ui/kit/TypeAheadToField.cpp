#include "ui/kit/TypeAheadToField.h"

#include "platform/KeysForWaitingWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

TypeAheadToField::TypeAheadToField(QWidget* sheet, QWidget* field)
    : QObject(sheet)
    , m_sheet(sheet)
    , m_field(field) {
    m_safetyTime.setSingleShot(true);
    m_safetyTime.setInterval(safetyMilliseconds);
    connect(&m_safetyTime, &QTimer::timeout, this, [this] {
        handOver();
        finish();
        // A sheet the window manager has not given the keyboard by now does not hold the other windows' keys.
        m_windowSystemKeys.reset();
    });
    sheet->installEventFilter(this);
}

TypeAheadToField::~TypeAheadToField() {
    finish();
}

void TypeAheadToField::start() {
    m_started = true;
    m_catching = true;
    qApp->installEventFilter(this);
    m_windowSystemKeys = KeysForWaitingWindow::forThisSession(m_sheet->winId());
    m_safetyTime.start();
}

void TypeAheadToField::finish() {
    if (!m_catching)
        return;
    m_catching = false;
    m_safetyTime.stop();
    m_held.clear();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TypeAheadToField::fieldHasKeyboard() const {
    return m_field && m_sheet->isActiveWindow() && QApplication::focusWidget() == m_field;
}

bool TypeAheadToField::isHeld(QObject* receiver) const {
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        // The sheet's own window passes a key on to its focus widget, where it is judged.
        return window != m_sheet->windowHandle();
    }
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return false;
    if (widget->window() != m_sheet)
        return true;
    // A key sent to the field itself is where it belongs; one sent to a control of a sheet that is not yet the
    // active window was not typed (Qt gives typed keys to the active window), but sent by a program.
    return widget != m_field && m_sheet->isActiveWindow() && !fieldHasKeyboard();
}

void TypeAheadToField::handOver() {
    if (m_held.empty() || !m_field)
        return;
    // Without the keyboard (the safety time ran out) the field still takes the keys sent to it.
    QWidget* target = m_field;
    const std::vector<std::unique_ptr<QKeyEvent>> held = std::exchange(m_held, {});
    const QPointer<TypeAheadToField> alive(this);
    m_handingOver = true;
    for (const std::unique_ptr<QKeyEvent>& key : held) {
        // A key handed over may close the sheet (Return presses its default button).
        if (!alive || !target)
            return;
        QCoreApplication::sendEvent(target, key.get());
    }
    if (alive)
        m_handingOver = false;
}

bool TypeAheadToField::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_sheet && !event->spontaneous()) {
        if (type == QEvent::Show && !m_started) {
            start();
            return false;
        }
        if (type == QEvent::Hide) {
            finish();
            m_windowSystemKeys.reset();
            return false;
        }
    }
    if (!m_catching || m_handingOver)
        return false;
    if (watched == m_field) {
        if (type == QEvent::FocusIn && fieldHasKeyboard()) {
            m_fieldHadKeyboard = true;
            // After the field has taken the focus (a line edit reached by Tab selects its text as it comes).
            QMetaObject::invokeMethod(this, &TypeAheadToField::handOver, Qt::QueuedConnection);
        } else if (type == QEvent::FocusOut && m_fieldHadKeyboard) {
            handOver();
            finish();
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!isHeld(watched)) {
        // A key typed into the field itself: whatever came before it goes first, and the catching is done.
        if (type == QEvent::KeyPress && watched == m_field) {
            handOver();
            finish();
        }
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Taken as the field's own, so no shortcut of the window beneath acts on it; its press follows.
        event->accept();
        return true;
    }
    m_held.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone()));
    return true;
}
