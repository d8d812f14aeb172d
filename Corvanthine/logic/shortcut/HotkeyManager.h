#pragma once

#include <QObject>
#include <optional>

class AccessibilityTrust;
class HotkeyBackend;
struct HotkeyRegistrationResult;
class UserDefaults;

// Owns the application's one global shortcut: registers it from the settings or from given values,
// and emits pressed() on the main thread once for each press, as soon as the backend reports it.
class HotkeyManager : public QObject {
    Q_OBJECT

public:
    HotkeyManager(UserDefaults& defaults, HotkeyBackend& backend, AccessibilityTrust& trust, QObject* parent = nullptr);
    ~HotkeyManager() override;

    void unregisterHotkey();
    // A value left out is taken from the settings: the key code from "globalHotkeyKeyCode", the
    // modifier mask made from "globalHotkeyModifiers".
    void registerHotkey(std::optional<quint32> keyCode = std::nullopt, std::optional<quint32> modifiers = std::nullopt);
    void registerHotkeyIfPermitted();

    bool isRegistered() const { return m_registered; }

Q_SIGNALS:
    // Emitted at once rather than on a later turn of the event loop: the press may come just as a
    // window starts its first paint, and the person pressing waits for the panel, not for that window.
    void pressed();

private:
    void registrationLost(const HotkeyRegistrationResult& result);
    void logRegistrationFailure(const HotkeyRegistrationResult& result) const;

    UserDefaults& m_defaults;
    HotkeyBackend& m_backend;
    AccessibilityTrust& m_trust;
    bool m_registered = false;
    // The key code and modifier mask of the latest registration.
    quint32 m_keyCode = 0;
    quint32 m_modifiers = 0;
};
