#include "ui/kit/StepperButton.h"

#include <QAccessibleWidget>

namespace {

class AccessibleStepperButton : public QAccessibleWidget,
                                public QAccessibleValueInterface,
                                public QAccessibleTextInterface {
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

    // Read-only text without a caret or a selection: the words that show the value.
    QString text(int startOffset, int endOffset) const override {
        return button()->valueText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(button()->valueText().size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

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
