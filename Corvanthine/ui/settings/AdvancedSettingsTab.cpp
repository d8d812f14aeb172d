/*
 * Builds the settings page's advanced tab as a series of cards. Model providers and version
 * history each get their own card. A single last card stacks data export and import, restoring the
 * application, and debug logs, with dividers between them.
 */
#include "ui/settings/AdvancedSettingsTab.h"

#include "logic/settings/SettingsServices.h"
#include "ui/analysis/ModelProviderSettingsView.h"
#include "ui/backup/DataExportImportView.h"
#include "ui/kit/Card.h"
#include "ui/settings/DebugLogsSettingsView.h"
#include "ui/settings/RestoreCorvanthineView.h"
#include "ui/settings/VersionHistorySettingsView.h"

#include <QVBoxLayout>

AdvancedSettingsTab::AdvancedSettingsTab(const SettingsServices& services,
                                         DataExportImportViewModel& dataExportImportSettings, QWidget* parent)
    : SettingsTabPage(parent)
    , m_dataExportImportSettings(dataExportImportSettings)
    , m_debugLogs(new DebugLogsSettingsView) {
    setObjectName(QStringLiteral("advancedTab"));
    addCard(new ModelProviderSettingsView(services.defaults));
    addCard(new VersionHistorySettingsView(services.defaults));

    auto* maintenance = new QWidget;
    maintenance->setObjectName(QStringLiteral("maintenanceSections"));
    auto* sections = new QVBoxLayout(maintenance);
    sections->setContentsMargins(0, 0, 0, 0);
    // 24 pixels apart, with a horizontal divider between each pair of sections.
    sections->setSpacing(24);
    sections->addWidget(new DataExportImportView(services.context, dataExportImportSettings, {}));
    sections->addWidget(makeDivider(Qt::Horizontal));
    sections->addWidget(new RestoreCorvanthineView(services.context, services.defaults, services.hotkeys));
    sections->addWidget(makeDivider(Qt::Horizontal));
    sections->addWidget(m_debugLogs);
    // The three maintenance sections share this one card.
    addCard(maintenance);
}
