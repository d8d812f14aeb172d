/*
 * Builds the advanced settings tab from the shared services. Model providers and version history
 * each get their own card. A third card stacks data export and import, the restore view and the
 * debug logs, with dividers between them. The export view model is passed in from outside and kept
 * by reference.
 */
#include "AdvancedSettingsTab.h"

#include "DebugLogsSettingsView.h"
#include "RestoreCorvanthineView.h"
#include "SettingsServices.h"
#include "VersionHistorySettingsView.h"
#include "analysis/ModelProviderSettingsView.h"
#include "backup/DataExportImportView.h"
#include "library/Card.h"

#include <QVBoxLayout>

AdvancedSettingsTab::AdvancedSettingsTab(const SettingsServices& services,
                                         DataExportImportViewModel& dataExportImportSettings, QWidget* parent)
    : SettingsTabPage(parent)
    , m_dataExportImportSettings(dataExportImportSettings)
    , m_debugLogs(new DebugLogsSettingsView) {
    setObjectName(QStringLiteral("advancedTab"));
    addCard(new ModelProviderSettingsView(services.defaults));
    addCard(new VersionHistorySettingsView(services.defaults));

    // One card holds all three maintenance sections. The layout has no margins because the card
    // already pads its content by 20, and the sections sit 24 apart.
    auto* maintenance = new QWidget;
    maintenance->setObjectName(QStringLiteral("maintenanceSections"));
    auto* sections = new QVBoxLayout(maintenance);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(24);
    sections->addWidget(new DataExportImportView(services.context, dataExportImportSettings, {}));
    sections->addWidget(makeDivider(Qt::Horizontal));
    sections->addWidget(new RestoreCorvanthineView(services.context, services.defaults, services.hotkeys));
    sections->addWidget(makeDivider(Qt::Horizontal));
    sections->addWidget(m_debugLogs);
    addCard(maintenance);
}
