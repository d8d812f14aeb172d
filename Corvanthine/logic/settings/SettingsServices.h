#pragma once

class BackupTasks;
class HotkeyManager;
class LoginItemService;
class ModelContext;
class PermissionManager;
class UpdateManager;
class UserDefaults;

// What the settings sheet's sections work with, handed over by the composition root.
struct SettingsServices {
    UserDefaults& defaults;
    UpdateManager& updaterManager;
    ModelContext& context;
    HotkeyManager& hotkeys;
    PermissionManager& permissions;
    LoginItemService& loginItems;
    BackupTasks& backupTasks; // outlasts the sheet: an export or import goes on when it closes
};
