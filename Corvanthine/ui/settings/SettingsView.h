#pragma once

#include "logic/settings/SettingsServices.h"
#include "logic/settings/SettingsTab.h"
#include "ui/settings/LogExportHelpView.h"

#include <QDialog>
#include <QPointer>

class DataExportImportViewModel;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class SettingsTabPage;
class UpdateManager;

// The settings sheet of the main window: the title, the General / Advanced tab picker over the
// selected tab's content, and "Done", which closes the sheet. Return presses "Done" wherever the
// keyboard is, except in a text field (which keeps its Return) and while the shortcut recorder
// records; the sections' buttons never become the default, also after they were clicked. Each opening
// is a new sheet: the General tab selected and a data-management view model of its own. Choosing a
// tab builds its sections anew, so their messages start over.
class SettingsView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 900;
    static constexpr int sheetHeight = 700;

    // Over a parent the sheet is window-modal and takes the parent window's appearance.
    explicit SettingsView(const SettingsServices& services, QWidget* parent = nullptr);

    DataExportImportViewModel& dataExportImportSettings() { return *m_dataExportImportSettings; }
    UpdateManager& updaterManager() { return m_services.updaterManager; }
    SettingsTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(SettingsTab tab);
    QTabBar* tabPicker() const { return m_tabPicker; }
    // The selected tab's content.
    SettingsTabPage* tabPage() const { return m_tabPage; }
    // The debug-log help while it is shown over the sheet; null otherwise.
    LogExportHelpView* logExportHelp() const { return m_logExportHelp; }

public Q_SLOTS:
    void presentLogExportHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildTab();

    SettingsServices m_services;
    DataExportImportViewModel* m_dataExportImportSettings;
    SettingsTab m_selectedTab = SettingsTab::General;
    QTabBar* m_tabPicker = nullptr;
    QPushButton* m_doneButton = nullptr;
    QVBoxLayout* m_tabArea = nullptr;
    SettingsTabPage* m_tabPage = nullptr;
    QPointer<LogExportHelpView> m_logExportHelp;
};
