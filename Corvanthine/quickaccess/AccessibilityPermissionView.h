#pragma once

#include <QDialog>

class PermissionManager;
class QLabel;
class QPushButton;
class QWidget;
class SystemSettingsPage;
class SymbolIcon;

// The permission guide, a sheet over the shortcut pane. Each time it is shown, and on "Check
// Again", it checks the permission (publishing the result in the permission manager's
// hasAccessibilityPermission, with no log line, banner or registration) and shows either that
// global shortcuts work, with "Done", or why they do not and what gives them, with "Open System
// Settings" (the desktop's keyboard settings, or a button that says there are none) and "Check Again".
class AccessibilityPermissionView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 500;

    AccessibilityPermissionView(PermissionManager& permissions, SystemSettingsPage& settingsPage,
                                QWidget* parent = nullptr);

    bool hasPermission() const { return m_hasPermission; }
    // The steps shown while the permission is missing, in order.
    static QStringList steps();

    void recheckPermission();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openSettings();
    void applyState();

    PermissionManager& m_permissions;
    SystemSettingsPage& m_settingsPage;
    bool m_hasPermission = false;

    SymbolIcon* m_grantedIcon = nullptr;
    SymbolIcon* m_requiredIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_grantedText = nullptr;
    QLabel* m_requiredText = nullptr;
    QWidget* m_steps = nullptr;
    QPushButton* m_doneButton = nullptr;
    QPushButton* m_openSettingsButton = nullptr;
    QPushButton* m_checkAgainButton = nullptr;
};
