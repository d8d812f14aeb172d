#pragma once

#include "ui/settings/SettingsTabPage.h"

struct SettingsServices;

// The General tab: the shortcut and the appearance, the analysis switch, then updates beside
// launch at login.
class GeneralSettingsTab : public SettingsTabPage {
    Q_OBJECT

public:
    explicit GeneralSettingsTab(const SettingsServices& services, QWidget* parent = nullptr);
};
