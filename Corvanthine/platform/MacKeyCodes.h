#pragma once

#include <QtGlobal>
#include <optional>
#include <qnamespace.h>

class QKeyEvent;

// The shortcut is stored the way it always has been: a macOS virtual key code and window-event
// modifier flags. These name the bits of both flag sets and translate key codes by physical key
// position (US keyboard), so a stored shortcut means the same key whatever layout is active.
namespace ModifierFlags {
constexpr quint64 capsLock = 0x10000;
constexpr quint64 shift = 0x20000;
constexpr quint64 control = 0x40000;
constexpr quint64 option = 0x80000;
constexpr quint64 command = 0x100000;
// The four flags a shortcut may hold.
constexpr quint64 shortcutMask = shift | control | option | command;
} // namespace ModifierFlags

// The modifier mask a hot-key registration takes.
namespace CarbonModifiers {
constexpr quint32 command = 0x100;
constexpr quint32 shift = 0x200;
constexpr quint32 option = 0x800;
constexpr quint32 control = 0x1000;
} // namespace CarbonModifiers

// A key press as the stored shortcut records it.
struct MacKeyPress {
    quint16 keyCode = 0;
    quint64 modifierFlags = 0;

    friend bool operator==(const MacKeyPress&, const MacKeyPress&) = default;
};

namespace MacKeyCodes {

// Linux input (evdev) key code of the key at the position of a macOS virtual key code.
std::optional<quint16> toEvdev(quint32 macKeyCode);
std::optional<quint16> fromEvdev(quint32 evdevCode);

// X11 and Wayland key codes are evdev codes shifted by 8.
std::optional<quint8> toX11KeyCode(quint32 macKeyCode);
std::optional<quint16> fromX11KeyCode(quint32 x11KeyCode);

// Modifiers follow the desktop's own convention for shortcuts: Ctrl stands for command,
// Super (Qt's Meta) for control, Alt for option.
quint64 modifierFlagsFromQt(Qt::KeyboardModifiers modifiers);

// The key code for a Qt key on a US layout; used where the platform reports no scan code
// (the offscreen platform, synthesised events).
std::optional<quint16> fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The stored form of a key press: by scan code where there is one, else by Qt key.
// Nothing for keys without a macOS counterpart and for modifier keys pressed alone.
std::optional<MacKeyPress> fromKeyEvent(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
std::optional<MacKeyPress> fromKeyEvent(const QKeyEvent& event);

// Shift, Ctrl, Alt, Super, AltGr and the lock keys: a press of one of these alone only
// changes the modifiers.
bool isModifierKey(int qtKey);

} // namespace MacKeyCodes
