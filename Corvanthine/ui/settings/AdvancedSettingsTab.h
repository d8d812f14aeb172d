#pragma once

#include "ui/settings/SettingsTabPage.h"

class DataExportImportViewModel;
class DebugLogsSettingsView;
struct SettingsServices;

// The Advanced tab: the model provider, the history size, then one card with the data management,
// the factory reset and the debug logs.
class AdvancedSettingsTab : public SettingsTabPage {
    Q_OBJECT

public:
    AdvancedSettingsTab(const SettingsServices& services, DataExportImportViewModel& dataExportImportSettings,
                        QWidget* parent = nullptr);

    DataExportImportViewModel& dataExportImportSettings() const { return m_dataExportImportSettings; }
    DebugLogsSettingsView* debugLogs() const { return m_debugLogs; }

private:
    DataExportImportViewModel& m_dataExportImportSettings;
    DebugLogsSettingsView* m_debugLogs;
};
