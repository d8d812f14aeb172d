/*
 * Builds the general settings tab as three rows of cards: hotkey and appearance side by side,
 * VodezoZaruzoSettingsView across the full width, then update and launch at login side by side.
 */
#include "GeneralSettingsTab.h"

#include "AppearanceSettingsView.h"
#include "LaunchAtLoginSettingsView.h"
#include "SettingsServices.h"
#include "UpdateSettingsView.h"
#include "analysis/VodezoZaruzoSettingsView.h"
#include "quickaccess/HotkeySettingsView.h"

GeneralSettingsTab::GeneralSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsTabPage(parent) {
    setObjectName(QStringLiteral("generalTab"));
    addCardRow({new HotkeySettingsView(services.defaults, services.hotkeys, services.permissions),
                new AppearanceSettingsView(services.defaults)});
    addCard(new VodezoZaruzoSettingsView(services.defaults));
    addCardRow({new UpdateSettingsView(services.updaterManager), new LaunchAtLoginSettingsView(services.loginItems)});
}
