#pragma once

#include <QPushButton>

// A button of a stepper ("−" or "+"), read by a screen reader as a spin button named by what it does
// ("More versions") whose value and text are the stepper's (60 of 10...200, "Keep last 60 versions"):
// the value is said with the button, and again at each step while the button has the keyboard. Orca
// says a change of value only of sliders and spin buttons; Qt 6.4 tells a changed name or description
// with the button in place of the text, which Orca cannot say. As a spin button's, its Up and Down
// keys step the value, whichever of the two buttons has the keyboard.
class StepperButton : public QPushButton {
    Q_OBJECT

public:
    struct Range {
        qint64 minimum = 0;
        qint64 maximum = 0;
        qint64 step = 1;
    };

    StepperButton(const QString& symbol, const Range& range, QWidget* parent = nullptr);

    // The stepper's value, and the words that show it; a screen reader is told of a change.
    void setValue(qint64 value, const QString& text);

    const Range& range() const { return m_range; }
    qint64 value() const { return m_value; }
    const QString& valueText() const { return m_valueText; }

Q_SIGNALS:
    // Up (+1) or Down (-1) was pressed on the button.
    void stepRequested(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Range m_range;
    qint64 m_value = 0;
    QString m_valueText;
};
