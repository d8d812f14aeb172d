/*
 * Fills the General tab with its sections, each built over the shared services. The page stacks
 * cards from top to bottom in the order they are added, so the order of the calls below is the
 * order on screen.
 */
#include "ui/settings/GeneralSettingsTab.h"

#include "logic/settings/SettingsServices.h"
#include "ui/analysis/VodezoZaruzoSettingsView.h"
#include "ui/settings/AppearanceSettingsView.h"
#include "ui/settings/LaunchAtLoginSettingsView.h"
#include "ui/settings/UpdateSettingsView.h"
#include "ui/shortcut/HotkeySettingsView.h"

GeneralSettingsTab::GeneralSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsTabPage(parent) {
    setObjectName(QStringLiteral("generalTab"));
    addCardRow({new HotkeySettingsView(services.defaults, services.hotkeys, services.permissions),
                new AppearanceSettingsView(services.defaults)});
    addCard(new VodezoZaruzoSettingsView(services.defaults));
    addCardRow({new UpdateSettingsView(services.updaterManager), new LaunchAtLoginSettingsView(services.loginItems)});
}
