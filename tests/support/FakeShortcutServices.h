#pragma once

#include "FakeAccessibilityTrust.h"
#include "FakeHotkeyBackend.h"
#include "logic/settings/UserDefaults.h"
#include "logic/shortcut/HotkeyManager.h"
#include "logic/shortcut/PermissionManager.h"

#include <QTemporaryDir>

// The global shortcut's services as a test needs them: settings in a temporary file, the fake
// backend and the fake trust under a real hot-key manager and permission manager.
struct FakeShortcutServices {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("settings.ini"))};
    FakeHotkeyBackend backend;
    FakeAccessibilityTrust trust;
    HotkeyManager hotkeys{defaults, backend, trust};
    PermissionManager permissions{trust, hotkeys};
};
