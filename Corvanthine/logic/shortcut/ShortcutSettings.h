#pragma once

#include "logic/settings/SettingsKeys.h"
#include "platform/MacKeyCodes.h"

#include <QString>

class UserDefaults;

// The global shortcut as stored in "globalHotkeyKeyCode" and "globalHotkeyModifiers": a macOS
// virtual key code and window-event modifier flags.
struct StoredShortcut {
    quint16 keyCode = SettingsDefaults::globalHotkeyKeyCode;
    quint64 modifierFlags = SettingsDefaults::globalHotkeyModifiers;
};

// The stored shortcut. A missing, non-integer or out-of-range value (a key code outside 0...65535,
// modifiers that are negative or hold none of shift, control, option and command) counts as its
// default: such values only come from hand-edited settings, and a shortcut without a modifier
// would take a plain key away from every other program.
StoredShortcut readStoredShortcut(const UserDefaults& defaults);
// Stores a recorded key press as the shortcut: its key code and its modifier flags, both as integers.
void storeShortcut(UserDefaults& defaults, const MacKeyPress& press);

// The hot-key modifier mask of window-event flags; only the low 32 bits are looked at.
quint32 carbonModifiers(quint64 modifierFlags);

// The label of a virtual key code, as a PC keyboard names the key at that position ("Backspace" for
// the key a Mac calls Delete); "?" for every key it does not name.
QString keyCodeToString(quint16 keyCode);

// A shortcut in the words of a Linux desktop: the modifiers Ctrl (command), Alt (option), Shift and
// Super (control), in that order, then the key, joined by "+" ("Ctrl+Shift+Space"). Flags other than
// the four are left out. Every place that shows a shortcut, the global one or the application's own,
// builds its text here.
QString shortcutText(quint64 modifierFlags, const QString& keyName);
QString shortcutText(quint64 modifierFlags, quint16 keyCode);
