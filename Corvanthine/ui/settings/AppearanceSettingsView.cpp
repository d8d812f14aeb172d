/*
 * Shows the stored appearance mode as a segmented picker and writes each choice back to the user
 * defaults. Segments are added in allAppearanceModes order, so a picker index and a position in
 * that list name the same mode both ways. showStoredMode finds the stored mode's position, and the
 * change handler looks the index up with at(). A change of the stored value from anywhere, not
 * only from this picker, moves the selection through valueChanged.
 */
#include "ui/settings/AppearanceSettingsView.h"

#include "logic/settings/AppearanceMode.h"
#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"
#include "ui/kit/SegmentedPicker.h"
#include "ui/kit/TonedWidgets.h"

#include <QVBoxLayout>

namespace {

// Dark leaves the switch so the closing return covers it, and every path out of the function
// returns a symbol.
QString symbolFor(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::System:
        return QStringLiteral("circle.lefthalf.filled");
    case AppearanceMode::Light:
        return QStringLiteral("sun.max.fill");
    case AppearanceMode::Dark:
        break;
    }
    return QStringLiteral("moon.fill");
}

QString titleFor(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::System:
        return QObject::tr("System");
    case AppearanceMode::Light:
        return QObject::tr("Light");
    case AppearanceMode::Dark:
        break;
    }
    return QObject::tr("Dark");
}

} // namespace

AppearanceSettingsView::AppearanceSettingsView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_picker(new SegmentedPicker(this)) {
    setObjectName(QStringLiteral("appearanceSettings"));
    auto* title = new TonedLabel(tr("Appearance"), TextStyle::Title, QFont::DemiBold, Tone::Primary, this);
    auto* caption =
        new TonedLabel(tr("Choose how Corvanthine looks."), TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    caption->setWordWrap(true);

    m_picker->setObjectName(QStringLiteral("appearancePicker"));
    for (AppearanceMode mode : allAppearanceModes)
        m_picker->addSegment(symbolFor(mode), titleFor(mode));
    // Runs before the picker's change signal is connected, so showing the stored mode here never
    // writes it back.
    showStoredMode();
    connect(&m_defaults, &UserDefaults::valueChanged, this, [this](const QString& key) {
        if (key == SettingsKeys::appearanceMode)
            showStoredMode();
    });
    connect(m_picker, &SegmentedPicker::currentIndexChanged, this, [this](int index) {
        m_defaults.setValue(SettingsKeys::appearanceMode,
                            appearanceModeRawValue(allAppearanceModes.at(std::size_t(index))));
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(caption);
    layout->addWidget(m_picker);
    layout->addStretch();
}

// When the picker wrote the value itself, the stored mode already sits at the picker's index, so
// this sets the index the picker already holds.
void AppearanceSettingsView::showStoredMode() {
    const AppearanceMode current = appearanceMode(m_defaults);
    m_picker->setCurrentIndex(
        int(std::find(allAppearanceModes.begin(), allAppearanceModes.end(), current) - allAppearanceModes.begin()));
}
