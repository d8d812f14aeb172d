#pragma once

#include <QWidget>

class PaletteLabel;
class ToggleSwitch;
class UserDefaults;

// The analysis section of the settings' General tab: what the analysis does, the switch that shows
// or hides its panel in the prompt editor ("vodezoZaruzoEnabled", stored at once), and a note that
// says where prompts go with the provider and address now set.
class VodezoZaruzoSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit VodezoZaruzoSettingsView(UserDefaults& defaults, QWidget* parent = nullptr);

    ToggleSwitch* enableSwitch() const { return m_switch; }
    QString privacyNote() const;

private:
    void refresh();

    UserDefaults& m_defaults;
    ToggleSwitch* m_switch = nullptr;
    PaletteLabel* m_note = nullptr;
};
