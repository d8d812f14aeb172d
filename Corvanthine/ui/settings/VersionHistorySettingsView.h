#pragma once

#include "ui/kit/StepperButton.h"

#include <QWidget>

class QLabel;
class UserDefaults;

// The history-size section: how many versions each prompt keeps ("versionHistoryLimit"), stepped
// by 10 between 10 and 200 and stored at each step. It shows the limit as the rest of the
// application reads it; a limit outside that range comes into it at the first step.
class VersionHistorySettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int step = 10;

    explicit VersionHistorySettingsView(UserDefaults& defaults, QWidget* parent = nullptr);

    qint64 value() const { return m_value; }
    QLabel* valueLabel() const { return m_valueLabel; }
    StepperButton* decrementButton() const { return m_decrement; }
    StepperButton* incrementButton() const { return m_increment; }

private:
    void stepBy(int delta);
    void showValue();

    UserDefaults& m_defaults;
    qint64 m_value;
    QLabel* m_valueLabel;
    StepperButton* m_decrement;
    StepperButton* m_increment;
};
