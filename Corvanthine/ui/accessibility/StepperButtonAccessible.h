#pragma once

#include "ui/accessibility/AccessiblePlainText.h"

#include <QAccessibleWidget>

class StepperButton;

// A stepper's button as a screen reader reads it: a spin button named by what it does ("More versions"),
// whose value and text are the stepper's (60 of 10...200, "Keep last 60 versions"), pressed as the button
// it is. Orca says a change of value only of sliders and spin buttons.
class StepperButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public AccessiblePlainText {
public:
    // Has every StepperButton read so.
    static void install();

    explicit StepperButtonAccessible(StepperButton* button);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

    QVariant currentValue() const override;
    // The value changes by the buttons alone.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

protected:
    // Read-only text without a caret or a selection: the words that show the value.
    QString plainText() const override;

private:
    StepperButton* button() const;
};
