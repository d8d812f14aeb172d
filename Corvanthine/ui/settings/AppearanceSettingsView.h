#pragma once

#include <QWidget>

class SegmentedPicker;
class UserDefaults;

// The appearance section: System, Light or Dark, stored in "appearanceMode" the moment it is chosen;
// the whole application follows it at once.
class AppearanceSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit AppearanceSettingsView(UserDefaults& defaults, QWidget* parent = nullptr);

    SegmentedPicker* picker() const { return m_picker; }

private:
    void showStoredMode();

    UserDefaults& m_defaults;
    SegmentedPicker* m_picker;
};
