#pragma once

#include <QObject>
#include <functional>
#include <optional>

class AccessibilityTrust;
class HotkeyBackend;
struct HotkeyRegistrationResult;
class UserDefaults;

// Owns the application's one global shortcut: registers it from the settings or from given values,
// and runs the press callback on the main thread once for each press, as soon as the backend
// reports it.
class HotkeyManager : public QObject {
    Q_OBJECT

public:
    HotkeyManager(UserDefaults& defaults, HotkeyBackend& backend, AccessibilityTrust& trust, QObject* parent = nullptr);
    ~HotkeyManager() override;

    // Read at each press, so a callback replaced in between is the one called.
    void setOnHotkeyPressed(std::function<void()> callback);

    void unregisterHotkey();
    // A value left out is taken from the settings: the key code from "globalHotkeyKeyCode", the
    // modifier mask made from "globalHotkeyModifiers".
    void registerHotkey(std::optional<quint32> keyCode = std::nullopt, std::optional<quint32> modifiers = std::nullopt);
    void registerHotkeyIfPermitted();
    void requestAccessibilityPermission();

    bool isRegistered() const { return m_registered; }

private:
    void deliverPress();
    void registrationLost(const HotkeyRegistrationResult& result);
    void logRegistrationFailure(const HotkeyRegistrationResult& result) const;

    UserDefaults& m_defaults;
    HotkeyBackend& m_backend;
    AccessibilityTrust& m_trust;
    std::function<void()> m_onHotkeyPressed;
    bool m_registered = false;
    // The key code and modifier mask of the latest registration.
    quint32 m_keyCode = 0;
    quint32 m_modifiers = 0;
};
