#pragma once

#include "FakeAccessibilityTrust.h"
#include "FakeHotkeyBackend.h"
#include "backup/BackupTasks.h"
#include "core/UpdateManager.h"
#include "core/UserDefaults.h"
#include "platform/XdgAutostartLoginItem.h"
#include "quickaccess/HotkeyManager.h"
#include "quickaccess/PermissionManager.h"
#include "settings/SettingsServices.h"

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
