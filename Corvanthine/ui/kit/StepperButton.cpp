/*
 * Holds a stepper's value and its words for a screen reader, telling it of each change, and turns
 * plain Up and Down into step requests; any other key reaches the push button as before.
 */
#include "ui/kit/StepperButton.h"

#include <QAccessible>
#include <QKeyEvent>

StepperButton::StepperButton(const QString& symbol, const Range& range, QWidget* parent)
    : QPushButton(symbol, parent)
    , m_range(range) {}

void StepperButton::setValue(qint64 value, const QString& text) {
    // An unchanged pair sends no event, so the value is not said again.
    if (value == m_value && text == m_valueText)
        return;
    m_value = value;
    m_valueText = text;
    QAccessibleValueChangeEvent changed(this, value);
    QAccessible::updateAccessibility(&changed);
}

void StepperButton::keyPressEvent(QKeyEvent* event) {
    // Keypad arrows count as plain keys, since the keypad modifier is masked off before the test.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QPushButton::keyPressEvent(event);
}
