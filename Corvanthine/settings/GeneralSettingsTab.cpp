#include "GeneralSettingsTab.h"

#include "AppearanceSettingsView.h"
#include "LaunchAtLoginSettingsView.h"
#include "SettingsServices.h"
#include "UpdateSettingsView.h"

GeneralSettingsTab::GeneralSettingsTab(const SettingsServices& services, QWidget* parent)
    : SettingsTabPage(parent) {
    setObjectName(QStringLiteral("generalTab"));
    // The shortcut pane's card goes first in this row, left of the appearance.
    addCardRow({new AppearanceSettingsView(services.defaults)});
    // The analysis switch's card goes here, across the column.
    addCardRow({new UpdateSettingsView(services.updaterManager), new LaunchAtLoginSettingsView(services.loginItems)});
}
