#pragma once

class BackupTasks;
class HotkeyManager;
class LoginItemService;
class ModelContext;
class PermissionManager;
class SystemSettingsPage;
class UpdateManager;
class UserDefaults;

// What the settings sheet's sections work with, handed over by the composition root.
struct SettingsServices {
    UserDefaults& defaults;
    UpdateManager& updaterManager;
    ModelContext& context;
    HotkeyManager& hotkeys;
    PermissionManager& permissions;
    SystemSettingsPage& keyboardSettings; // where the permission guide sends the user
    LoginItemService& loginItems;
    BackupTasks& backupTasks; // outlasts the sheet: an export or import goes on when it closes
};
