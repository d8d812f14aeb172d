/*
 * Shows and edits the version-history limit kept in the user defaults. m_value mirrors the stored
 * limit: it is read at construction and again whenever the defaults report a change to that key.
 * stepBy clamps a step into the allowed range, stores it and redisplays it. showValue is the only
 * place that sets the label, the buttons' spoken value and which buttons are enabled, so every
 * path that changes m_value ends there.
 */
#include "ui/settings/VersionHistorySettingsView.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/StepperButton.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Both buttons carry the same minimum, maximum and step, which StepperButton uses for the steps it
// requests itself.
StepperButton* stepButton(const QString& symbol, const QString& name, const QString& accessibleName, QWidget* parent) {
    auto* button = new StepperButton(symbol,
                                     {SettingsDefaults::versionHistoryLimitMinimum,
                                      SettingsDefaults::versionHistoryLimitMaximum, VersionHistorySettingsView::step},
                                     parent);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    // Holding a button repeats its click, one step each time, until the clamp stops it.
    button->setAutoRepeat(true);
    button->setFixedSize(30, 26);
    return button;
}

// Disables the button of a step beyond the range. Qt would pass the keyboard focus of a disabled
// button on to the next control, away from the stepper and the value it tells; the other button,
// which can step back, takes it instead.
void closeStep(QAbstractButton* button, QAbstractButton* other) {
    // The other button is enabled first, because a disabled widget cannot take the focus.
    other->setEnabled(true);
    if (button->window()->focusWidget() == button)
        other->setFocus(Qt::OtherFocusReason);
    // The button is disabled only after the focus has moved, so Qt has no focus of its own to pass
    // on.
    button->setEnabled(false);
}

} // namespace

VersionHistorySettingsView::VersionHistorySettingsView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_value(versionHistoryLimit(defaults)) {
    setObjectName(QStringLiteral("versionHistorySettings"));
    auto* title = new TonedLabel(tr("Version History"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* caption = new TonedLabel(tr("Maximum number of versions to keep per prompt."), TextStyle::Caption,
                                   QFont::Normal, Tone::Secondary, this);
    caption->setWordWrap(true);

    m_valueLabel = new TonedLabel(QString(), TextStyle::Body, QFont::Normal, Tone::Primary, this);
    m_valueLabel->setObjectName(QStringLiteral("versionLimitLabel"));
    m_decrement = stepButton(QStringLiteral("\u2212"), QStringLiteral("decrementButton"), tr("Fewer versions"), this);
    m_increment = stepButton(QStringLiteral("+"), QStringLiteral("incrementButton"), tr("More versions"), this);
    connect(m_decrement, &QAbstractButton::clicked, this, [this] { stepBy(-step); });
    connect(m_increment, &QAbstractButton::clicked, this, [this] { stepBy(step); });
    // The signal's direction is scaled by step, so it moves the value as far as a click does.
    for (StepperButton* button : {m_decrement, m_increment})
        connect(button, &StepperButton::stepRequested, this, [this](int direction) { stepBy(direction * step); });
    // A factory reset, for one, changes it under the open section.
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // A change to any other key leaves the value alone.
        if (key != SettingsKeys::versionHistoryLimit)
            return;
        m_value = versionHistoryLimit(m_defaults);
        showValue();
    });

    auto* stepper = new QHBoxLayout;
    stepper->setSpacing(12);
    stepper->addWidget(m_valueLabel);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_decrement);
    buttons->addWidget(m_increment);
    stepper->addLayout(buttons);
    stepper->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(caption);
    layout->addLayout(stepper);
    showValue();
}

void VersionHistorySettingsView::stepBy(int delta) {
    // The sum is clamped in qint64. For example, with a maximum of 200, a stored 205 stepped up
    // gives 215, which is clamped to 200; that differs from 205, so 200 is stored.
    const qint64 next = std::clamp(m_value + delta, qint64(SettingsDefaults::versionHistoryLimitMinimum),
                                   qint64(SettingsDefaults::versionHistoryLimitMaximum));
    // At a bound the clamp gives back the same value, so nothing is written.
    if (next == m_value)
        return;
    m_value = next;
    m_defaults.setValue(SettingsKeys::versionHistoryLimit, m_value);
    showValue();
}

void VersionHistorySettingsView::showValue() {
    const QString text = tr("Keep last %1 versions").arg(m_value);
    m_valueLabel->setText(text);
    // Each button tells a screen reader the value: with the button, and at each step.
    m_decrement->setValue(m_value, text);
    m_increment->setValue(m_value, text);
    // Using <= and >= means an out-of-range value also closes the step that would move it further
    // out.
    if (m_value <= SettingsDefaults::versionHistoryLimitMinimum) {
        closeStep(m_decrement, m_increment);
    } else if (m_value >= SettingsDefaults::versionHistoryLimitMaximum) {
        closeStep(m_increment, m_decrement);
    } else {
        // Inside the range both directions are open again, including after a bound was left.
        m_decrement->setEnabled(true);
        m_increment->setEnabled(true);
    }
}
