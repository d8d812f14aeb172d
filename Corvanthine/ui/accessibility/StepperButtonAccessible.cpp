/*
 * Reads a StepperButton to a screen reader as a spin button. The factory that install() registers
 * makes the interface. That interface answers the value interface from the button's value and
 * range, and the text interface from its value text. A press clicks the button.
 */
#include "ui/accessibility/StepperButtonAccessible.h"

#include "ui/kit/StepperButton.h"

namespace {

QAccessibleInterface* stepperButtonFactory(const QString& className, QObject* object) {
    auto* button = qobject_cast<StepperButton*>(object);
    // Answers only when asked at the StepperButton class name itself; asked at any other class
    // name for the same object, this factory gives nothing.
    if (!button || className != QLatin1String("StepperButton"))
        return nullptr;
    return new StepperButtonAccessible(button);
}

} // namespace

void StepperButtonAccessible::install() {
    QAccessible::installFactory(stepperButtonFactory);
}

StepperButtonAccessible::StepperButtonAccessible(StepperButton* button)
    : QAccessibleWidget(button, QAccessible::SpinBox) {}

StepperButton* StepperButtonAccessible::button() const {
    return static_cast<StepperButton*>(widget());
}

void* StepperButtonAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QStringList StepperButtonAccessible::actionNames() const {
    return QStringList(pressAction()) << QAccessibleWidget::actionNames();
}

void StepperButtonAccessible::doAction(const QString& action) {
    // A press of a disabled button does nothing; every other action goes to QAccessibleWidget.
    if (action == pressAction() && button()->isEnabled())
        button()->click();
    else
        QAccessibleWidget::doAction(action);
}

QVariant StepperButtonAccessible::currentValue() const {
    return button()->value();
}

QVariant StepperButtonAccessible::maximumValue() const {
    return button()->range().maximum;
}

QVariant StepperButtonAccessible::minimumValue() const {
    return button()->range().minimum;
}

QVariant StepperButtonAccessible::minimumStepSize() const {
    return button()->range().step;
}

QString StepperButtonAccessible::plainText() const {
    return button()->valueText();
}
