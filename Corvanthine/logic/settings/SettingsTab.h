#pragma once

#include <QString>
#include <array>
#include <optional>

// The tabs of the settings sheet, in the order its tab picker shows them.
enum class SettingsTab { General, Advanced };

inline constexpr std::array<SettingsTab, 2> allSettingsTabs{SettingsTab::General, SettingsTab::Advanced};

// "General" or "Advanced": the stored form and the picker's text.
QString settingsTabRawValue(SettingsTab tab);
// The tab whose raw value is exactly this text (case-sensitive); none for any other text.
std::optional<SettingsTab> settingsTabFromRawValue(const QString& rawValue);
