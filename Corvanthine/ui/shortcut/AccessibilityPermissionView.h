#pragma once

#include <QDialog>

class PermissionManager;
class QLabel;
class QPushButton;
class QWidget;
class SymbolIcon;

// The permission guide, a sheet over the shortcut pane, the permission banner's window or the
// onboarding. Each time it is shown it checks the permission (publishing the result in the permission
// manager's hasAccessibilityPermission, with no log line, banner or registration) and shows either that
// global shortcuts work, or why they do not and the steps to another session that gives them. The
// answer cannot change while the session lasts, so "Done" (which Return presses) is its only button.
class AccessibilityPermissionView : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 500;

    explicit AccessibilityPermissionView(PermissionManager& permissions, QWidget* parent = nullptr);
    // Opens a guide as a sheet over `parent`; it deletes itself once closed.
    static AccessibilityPermissionView* openOver(PermissionManager& permissions, QWidget* parent);

    bool hasPermission() const { return m_hasPermission; }

    void recheckPermission();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyState();

    PermissionManager& m_permissions;
    bool m_hasPermission = false;

    SymbolIcon* m_grantedIcon = nullptr;
    SymbolIcon* m_requiredIcon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_grantedText = nullptr;
    QLabel* m_requiredText = nullptr;
    QWidget* m_steps = nullptr;
    QPushButton* m_doneButton = nullptr;
};
