#pragma once

#include "SettingsTab.h"

#include <QDialog>

class DataExportImportViewModel;
class ModelContext;
class QStackedWidget;
class QTabBar;
class UpdateManager;
class UserDefaults;

// The settings sheet of the main window: the title, the General / Advanced tab picker over the
// selected tab's content, and "Done" (Return presses it too), which closes the sheet. Each opening
// is a new sheet: the General tab selected and a data-management view model of its own.
class SettingsView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 900;
    static constexpr int sheetHeight = 700;

    // Over a parent the sheet is window-modal and takes the parent window's appearance. `context` is
    // the library's, which the data-management pane exports and imports.
    SettingsView(UserDefaults& defaults, UpdateManager& updaterManager, ModelContext& context,
                 QWidget* parent = nullptr);

    DataExportImportViewModel& dataExportImportSettings() { return *m_dataExportImportSettings; }
    UpdateManager& updaterManager() { return m_updaterManager; }
    SettingsTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(SettingsTab tab);
    QTabBar* tabPicker() const { return m_tabPicker; }
    // Places the global shortcut's pane at the top of the General tab; the sheet owns it from then on.
    void setShortcutPane(QWidget* pane);
    QWidget* shortcutPane() const { return m_shortcutPane; }

private:
    UserDefaults& m_defaults;
    UpdateManager& m_updaterManager;
    DataExportImportViewModel* m_dataExportImportSettings;
    SettingsTab m_selectedTab = SettingsTab::General;
    QTabBar* m_tabPicker = nullptr;
    QStackedWidget* m_tabContent = nullptr;
    QWidget* m_shortcutPane = nullptr;
};
