#pragma once

#include "FakeAccessibilityTrust.h"
#include "FakeHotkeyBackend.h"
#include "logic/backup/BackupTasks.h"
#include "logic/settings/SettingsServices.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/PermissionManager.h"
#include "logic/updates/UpdateManager.h"
#include "platform/XdgAutostartLoginItem.h"

#include <memory>

// What the settings sheet works with, over a test's own settings and store: the updater of those
// settings, a fake global shortcut, and the autostart entry in the test's config folder.
struct TestSettingsServices {
    TestSettingsServices(UserDefaults& defaults, ModelContext& context)
        : defaults(defaults)
        , context(context)
        , updater(std::make_unique<UpdateManager>(defaults))
        , hotkeys(defaults, hotkeyBackend, trust) {}

    SettingsServices services() { return {defaults, *updater, context, hotkeys, permissions, loginItem, backupTasks}; }

    UserDefaults& defaults;
    ModelContext& context;
    std::unique_ptr<UpdateManager> updater;
    FakeHotkeyBackend hotkeyBackend;
    FakeAccessibilityTrust trust;
    HotkeyManager hotkeys;
    PermissionManager permissions{trust, hotkeys};
    XdgAutostartLoginItem loginItem{QStringLiteral("/opt/Corvanthine/corvanthine")};
    BackupTasks backupTasks;
};
