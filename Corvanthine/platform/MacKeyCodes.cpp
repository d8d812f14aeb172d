#include "platform/MacKeyCodes.h"

#include <QKeyEvent>

namespace {

struct PositionPair {
    quint16 mac;
    quint16 evdev;
};

// One row per physical key, matched through the USB HID usage both systems derive their codes
// from. Modifier and lock keys are left out: they are never the key of a shortcut.
// clang-format off
constexpr PositionPair positions[] = {
    // Letters
    {0x00, 30}, {0x0B, 48}, {0x08, 46}, {0x02, 32}, {0x0E, 18}, {0x03, 33}, {0x05, 34}, {0x04, 35}, {0x22, 23},
    {0x26, 36}, {0x28, 37}, {0x25, 38}, {0x2E, 50}, {0x2D, 49}, {0x1F, 24}, {0x23, 25}, {0x0C, 16}, {0x0F, 19},
    {0x01, 31}, {0x11, 20}, {0x20, 22}, {0x09, 47}, {0x0D, 17}, {0x07, 45}, {0x10, 21}, {0x06, 44},
    // Digit row, 1 to 0
    {0x12, 2}, {0x13, 3}, {0x14, 4}, {0x15, 5}, {0x17, 6}, {0x16, 7}, {0x1A, 8}, {0x1C, 9}, {0x19, 10}, {0x1D, 11},
    // Return, Escape, Backspace ("Delete" on a Mac), Tab, Space
    {0x24, 28}, {0x35, 1}, {0x33, 14}, {0x30, 15}, {0x31, 57},
    // - = [ ] \ ; ' ` , . /
    {0x1B, 12}, {0x18, 13}, {0x21, 26}, {0x1E, 27}, {0x2A, 43}, {0x29, 39}, {0x27, 40}, {0x32, 41}, {0x2B, 51},
    {0x2F, 52}, {0x2C, 53},
    // The extra key beside the left Shift on ISO keyboards
    {0x0A, 86},
    // F1 to F12
    {0x7A, 59}, {0x78, 60}, {0x63, 61}, {0x76, 62}, {0x60, 63}, {0x61, 64}, {0x62, 65}, {0x64, 66}, {0x65, 67},
    {0x6D, 68}, {0x67, 87}, {0x6F, 88},
    // F13 to F20
    {0x69, 183}, {0x6B, 184}, {0x71, 185}, {0x6A, 186}, {0x40, 187}, {0x4F, 188}, {0x50, 189}, {0x5A, 190},
    // Insert (Help), Home, Page Up, forward Delete, End, Page Down
    {0x72, 110}, {0x73, 102}, {0x74, 104}, {0x75, 111}, {0x77, 107}, {0x79, 109},
    // Left, Right, Down, Up
    {0x7B, 105}, {0x7C, 106}, {0x7D, 108}, {0x7E, 103},
    // Keypad: Num Lock (Clear), / * - + Enter, 1 to 9, 0, decimal point, =
    {0x47, 69}, {0x4B, 98}, {0x43, 55}, {0x4E, 74}, {0x45, 78}, {0x4C, 96}, {0x53, 79}, {0x54, 80}, {0x55, 81},
    {0x56, 75}, {0x57, 76}, {0x58, 77}, {0x59, 71}, {0x5B, 72}, {0x5C, 73}, {0x52, 82}, {0x41, 83}, {0x51, 117},
    // Japanese keyboards: Ro, Yen, keypad comma, Kana, Eisu
    {0x5E, 89}, {0x5D, 124}, {0x5F, 121}, {0x68, 122}, {0x66, 123},
    // Menu, Mute, Volume Down, Volume Up
    {0x6E, 127}, {0x4A, 113}, {0x49, 114}, {0x48, 115},
};
// clang-format on

struct QtKeyPair {
    int qtKey;
    quint16 mac;
};

// Keys by what a US layout types on them, shifted or not.
// clang-format off
constexpr QtKeyPair qtKeys[] = {
    {Qt::Key_A, 0x00}, {Qt::Key_B, 0x0B}, {Qt::Key_C, 0x08}, {Qt::Key_D, 0x02}, {Qt::Key_E, 0x0E},
    {Qt::Key_F, 0x03}, {Qt::Key_G, 0x05}, {Qt::Key_H, 0x04}, {Qt::Key_I, 0x22}, {Qt::Key_J, 0x26},
    {Qt::Key_K, 0x28}, {Qt::Key_L, 0x25}, {Qt::Key_M, 0x2E}, {Qt::Key_N, 0x2D}, {Qt::Key_O, 0x1F},
    {Qt::Key_P, 0x23}, {Qt::Key_Q, 0x0C}, {Qt::Key_R, 0x0F}, {Qt::Key_S, 0x01}, {Qt::Key_T, 0x11},
    {Qt::Key_U, 0x20}, {Qt::Key_V, 0x09}, {Qt::Key_W, 0x0D}, {Qt::Key_X, 0x07}, {Qt::Key_Y, 0x10},
    {Qt::Key_Z, 0x06}, {Qt::Key_1, 0x12}, {Qt::Key_2, 0x13}, {Qt::Key_3, 0x14}, {Qt::Key_4, 0x15},
    {Qt::Key_5, 0x17}, {Qt::Key_6, 0x16}, {Qt::Key_7, 0x1A}, {Qt::Key_8, 0x1C}, {Qt::Key_9, 0x19},
    {Qt::Key_0, 0x1D}, {Qt::Key_Exclam, 0x12}, {Qt::Key_At, 0x13}, {Qt::Key_NumberSign, 0x14},
    {Qt::Key_Dollar, 0x15}, {Qt::Key_Percent, 0x17}, {Qt::Key_AsciiCircum, 0x16}, {Qt::Key_Ampersand, 0x1A},
    {Qt::Key_Asterisk, 0x1C}, {Qt::Key_ParenLeft, 0x19}, {Qt::Key_ParenRight, 0x1D}, {Qt::Key_Minus, 0x1B},
    {Qt::Key_Underscore, 0x1B}, {Qt::Key_Equal, 0x18}, {Qt::Key_Plus, 0x18}, {Qt::Key_BracketLeft, 0x21},
    {Qt::Key_BraceLeft, 0x21}, {Qt::Key_BracketRight, 0x1E}, {Qt::Key_BraceRight, 0x1E}, {Qt::Key_Backslash, 0x2A},
    {Qt::Key_Bar, 0x2A}, {Qt::Key_Semicolon, 0x29}, {Qt::Key_Colon, 0x29}, {Qt::Key_Apostrophe, 0x27},
    {Qt::Key_QuoteDbl, 0x27}, {Qt::Key_QuoteLeft, 0x32}, {Qt::Key_AsciiTilde, 0x32}, {Qt::Key_Comma, 0x2B},
    {Qt::Key_Less, 0x2B}, {Qt::Key_Period, 0x2F}, {Qt::Key_Greater, 0x2F}, {Qt::Key_Slash, 0x2C},
    {Qt::Key_Question, 0x2C}, {Qt::Key_Return, 0x24}, {Qt::Key_Enter, 0x4C}, {Qt::Key_Escape, 0x35},
    {Qt::Key_Backspace, 0x33}, {Qt::Key_Tab, 0x30}, {Qt::Key_Backtab, 0x30}, {Qt::Key_Space, 0x31},
    {Qt::Key_F1, 0x7A}, {Qt::Key_F2, 0x78}, {Qt::Key_F3, 0x63}, {Qt::Key_F4, 0x76}, {Qt::Key_F5, 0x60},
    {Qt::Key_F6, 0x61}, {Qt::Key_F7, 0x62}, {Qt::Key_F8, 0x64}, {Qt::Key_F9, 0x65}, {Qt::Key_F10, 0x6D},
    {Qt::Key_F11, 0x67}, {Qt::Key_F12, 0x6F}, {Qt::Key_F13, 0x69}, {Qt::Key_F14, 0x6B}, {Qt::Key_F15, 0x71},
    {Qt::Key_F16, 0x6A}, {Qt::Key_F17, 0x40}, {Qt::Key_F18, 0x4F}, {Qt::Key_F19, 0x50}, {Qt::Key_F20, 0x5A},
    {Qt::Key_Insert, 0x72}, {Qt::Key_Home, 0x73}, {Qt::Key_PageUp, 0x74}, {Qt::Key_Delete, 0x75},
    {Qt::Key_End, 0x77}, {Qt::Key_PageDown, 0x79}, {Qt::Key_Left, 0x7B}, {Qt::Key_Right, 0x7C},
    {Qt::Key_Down, 0x7D}, {Qt::Key_Up, 0x7E}, {Qt::Key_Menu, 0x6E},
};
// clang-format on

// Keypad keys, told apart from the main block only by Qt::KeypadModifier.
// clang-format off
constexpr QtKeyPair qtKeypadKeys[] = {
    {Qt::Key_0, 0x52},        {Qt::Key_1, 0x53},    {Qt::Key_2, 0x54},      {Qt::Key_3, 0x55},
    {Qt::Key_4, 0x56},        {Qt::Key_5, 0x57},    {Qt::Key_6, 0x58},      {Qt::Key_7, 0x59},
    {Qt::Key_8, 0x5B},        {Qt::Key_9, 0x5C},    {Qt::Key_Period, 0x41}, {Qt::Key_Comma, 0x41},
    {Qt::Key_Asterisk, 0x43}, {Qt::Key_Plus, 0x45}, {Qt::Key_Minus, 0x4E},  {Qt::Key_Slash, 0x4B},
    {Qt::Key_Equal, 0x51},
};
// clang-format on

template <std::size_t N> std::optional<quint16> macForQtKey(const QtKeyPair (&table)[N], int qtKey) {
    for (const QtKeyPair& pair : table)
        if (pair.qtKey == qtKey)
            return pair.mac;
    return std::nullopt;
}

} // namespace

namespace MacKeyCodes {

std::optional<quint16> toEvdev(quint32 macKeyCode) {
    for (const PositionPair& pair : positions)
        if (pair.mac == macKeyCode)
            return pair.evdev;
    return std::nullopt;
}

std::optional<quint16> fromEvdev(quint32 evdevCode) {
    for (const PositionPair& pair : positions)
        if (pair.evdev == evdevCode)
            return pair.mac;
    return std::nullopt;
}

std::optional<quint8> toX11KeyCode(quint32 macKeyCode) {
    const std::optional<quint16> evdev = toEvdev(macKeyCode);
    // X11 key codes are one byte; evdev codes beyond 247 have no X11 key.
    if (!evdev || *evdev > 247)
        return std::nullopt;
    return static_cast<quint8>(*evdev + 8);
}

std::optional<quint16> fromX11KeyCode(quint32 x11KeyCode) {
    if (x11KeyCode < 8)
        return std::nullopt;
    return fromEvdev(x11KeyCode - 8);
}

quint64 modifierFlagsFromQt(Qt::KeyboardModifiers modifiers) {
    quint64 flags = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= ModifierFlags::shift;
    if (modifiers.testFlag(Qt::MetaModifier))
        flags |= ModifierFlags::control;
    if (modifiers.testFlag(Qt::AltModifier))
        flags |= ModifierFlags::option;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= ModifierFlags::command;
    return flags;
}

std::optional<quint16> fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (const std::optional<quint16> keypad = macForQtKey(qtKeypadKeys, qtKey))
            return keypad;
    }
    return macForQtKey(qtKeys, qtKey);
}

bool isModifierKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

std::optional<MacKeyPress> fromKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (isModifierKey(qtKey))
        return std::nullopt;
    const std::optional<quint16> keyCode =
        nativeScanCode != 0 ? fromX11KeyCode(nativeScanCode) : fromQtKey(qtKey, modifiers);
    if (!keyCode)
        return std::nullopt;
    return MacKeyPress{*keyCode, modifierFlagsFromQt(modifiers)};
}

std::optional<MacKeyPress> fromKeyEvent(const QKeyEvent& event) {
    return fromKeyEvent(event.key(), event.modifiers(), event.nativeScanCode());
}

} // namespace MacKeyCodes
