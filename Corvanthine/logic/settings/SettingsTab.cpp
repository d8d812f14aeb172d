/*
 * Maps settings tabs to their raw names and back; parsing tries each tab in order and compares
 * names exactly.
 */
#include "logic/settings/SettingsTab.h"

QString settingsTabRawValue(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::General:
        return QStringLiteral("General");
    case SettingsTab::Advanced:
        break;
    }
    // Advanced also covers any value outside the enum.
    return QStringLiteral("Advanced");
}

std::optional<SettingsTab> settingsTabFromRawValue(const QString& rawValue) {
    for (SettingsTab tab : allSettingsTabs) {
        if (settingsTabRawValue(tab) == rawValue)
            return tab;
    }
    return std::nullopt;
}
