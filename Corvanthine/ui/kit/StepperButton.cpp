#include "ui/kit/StepperButton.h"

#include "ui/kit/AccessiblePlainText.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

class AccessibleStepperButton : public QAccessibleWidget, public QAccessibleValueInterface, public AccessiblePlainText {
public:
    explicit AccessibleStepperButton(StepperButton* button)
        : QAccessibleWidget(button, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Pressed as the button it is.
    QStringList actionNames() const override { return QStringList(pressAction()) << QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override {
        if (action == pressAction() && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QVariant currentValue() const override { return button()->value(); }
    // The value changes by the buttons alone.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return button()->range().maximum; }
    QVariant minimumValue() const override { return button()->range().minimum; }
    QVariant minimumStepSize() const override { return button()->range().step; }

protected:
    // Read-only text without a caret or a selection: the words that show the value.
    QString plainText() const override { return button()->valueText(); }

private:
    StepperButton* button() const { return static_cast<StepperButton*>(widget()); }
};

QAccessibleInterface* accessibleStepperButton(const QString& className, QObject* object) {
    auto* button = qobject_cast<StepperButton*>(object);
    if (!button || className != QLatin1String("StepperButton"))
        return nullptr;
    return new AccessibleStepperButton(button);
}

} // namespace

StepperButton::StepperButton(const QString& symbol, const Range& range, QWidget* parent)
    : QPushButton(symbol, parent)
    , m_range(range) {
    static const bool readAsSpinButton = (QAccessible::installFactory(accessibleStepperButton), true);
    Q_UNUSED(readAsSpinButton);
}

void StepperButton::setValue(qint64 value, const QString& text) {
    if (value == m_value && text == m_valueText)
        return;
    m_value = value;
    m_valueText = text;
    QAccessibleValueChangeEvent changed(this, value);
    QAccessible::updateAccessibility(&changed);
}

void StepperButton::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        Q_EMIT stepRequested(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    QPushButton::keyPressEvent(event);
}
