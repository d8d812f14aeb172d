/*
 * Converts the global shortcut between the settings, the hot-key modifier mask and display text.
 * readStoredShortcut checks the two stored integers separately, so a bad value falls back to its
 * default while the other is still used; storeShortcut writes both back. carbonModifiers and
 * shortcutText read the same four modifier flags, and keyCodeToString looks names up in the fixed
 * table.
 */
#include "logic/shortcut/ShortcutSettings.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QStringList>

namespace {

struct KeyLabel {
    quint16 keyCode;
    const char16_t* label;
};

// The keys of the ANSI layout that have a name; digits, punctuation and the keypad have none.
// clang-format off
constexpr KeyLabel keyLabels[] = {
    {0, u"A"}, {1, u"S"}, {2, u"D"}, {3, u"F"}, {4, u"H"}, {5, u"G"}, {6, u"Z"}, {7, u"X"}, {8, u"C"}, {9, u"V"},
    {11, u"B"}, {12, u"Q"}, {13, u"W"}, {14, u"E"}, {15, u"R"}, {16, u"Y"}, {17, u"T"},
    {31, u"O"}, {32, u"U"}, {34, u"I"}, {35, u"P"}, {37, u"L"}, {38, u"J"}, {40, u"K"}, {45, u"N"}, {46, u"M"},
    {36, u"Return"}, {48, u"Tab"}, {49, u"Space"}, {51, u"Backspace"}, {53, u"Escape"},
    {122, u"F1"}, {120, u"F2"}, {99, u"F3"}, {118, u"F4"}, {96, u"F5"}, {97, u"F6"},
    {98, u"F7"}, {100, u"F8"}, {101, u"F9"}, {109, u"F10"}, {103, u"F11"}, {111, u"F12"},
    {123, u"\u2190"}, {124, u"\u2192"}, {125, u"\u2193"}, {126, u"\u2191"},
};
// clang-format on

} // namespace

StoredShortcut readStoredShortcut(const UserDefaults& defaults) {
    // Starts from the member defaults, so each rejected value simply leaves its default in place.
    StoredShortcut shortcut;
    const qint64 keyCode =
        defaults.integerValue(SettingsKeys::globalHotkeyKeyCode, SettingsDefaults::globalHotkeyKeyCode);
    // A stored 70000 or -1 is rejected and the default key code kept; 49 is kept.
    if (keyCode >= 0 && keyCode <= 0xFFFF)
        shortcut.keyCode = static_cast<quint16>(keyCode);
    const qint64 modifiers =
        defaults.integerValue(SettingsKeys::globalHotkeyModifiers, SettingsDefaults::globalHotkeyModifiers);
    // A negative value, or one sharing no bit with shortcutMask, keeps the default flags.
    if (modifiers >= 0 && (static_cast<quint64>(modifiers) & ModifierFlags::shortcutMask) != 0)
        shortcut.modifierFlags = static_cast<quint64>(modifiers);
    return shortcut;
}

void storeShortcut(UserDefaults& defaults, const MacKeyPress& press) {
    defaults.setValue(SettingsKeys::globalHotkeyModifiers, qint64(press.modifierFlags));
    // The key code is stored as an int, which readStoredShortcut reads back within its 0 to 65535
    // range.
    defaults.setValue(SettingsKeys::globalHotkeyKeyCode, int(press.keyCode));
}

quint32 carbonModifiers(quint64 modifierFlags) {
    // Truncation drops the high 32 bits, then each of the four flags sets its own hot-key bit;
    // flags without a counterpart are dropped, and no modifier gives 0.
    const quint32 flags = static_cast<quint32>(modifierFlags);
    quint32 mask = 0;
    if (flags & ModifierFlags::command)
        mask |= CarbonModifiers::command;
    if (flags & ModifierFlags::shift)
        mask |= CarbonModifiers::shift;
    if (flags & ModifierFlags::option)
        mask |= CarbonModifiers::option;
    if (flags & ModifierFlags::control)
        mask |= CarbonModifiers::control;
    return mask;
}

QString keyCodeToString(quint16 keyCode) {
    // A linear search of the table, returning the first match.
    for (const KeyLabel& key : keyLabels)
        if (key.keyCode == keyCode)
            return QString::fromUtf16(key.label);
    return QStringLiteral("?");
}

QString shortcutText(quint64 modifierFlags, const QString& keyName) {
    // The fixed order of the checks sets the text order: command and shift flags with keyName
    // "Space" give "Ctrl+Shift+Space".
    QStringList parts;
    if (modifierFlags & ModifierFlags::command)
        parts.append(QStringLiteral("Ctrl"));
    if (modifierFlags & ModifierFlags::option)
        parts.append(QStringLiteral("Alt"));
    if (modifierFlags & ModifierFlags::shift)
        parts.append(QStringLiteral("Shift"));
    if (modifierFlags & ModifierFlags::control)
        parts.append(QStringLiteral("Super"));
    parts.append(keyName);
    return parts.join(QLatin1Char('+'));
}

QString shortcutText(quint64 modifierFlags, quint16 keyCode) {
    return shortcutText(modifierFlags, keyCodeToString(keyCode));
}
