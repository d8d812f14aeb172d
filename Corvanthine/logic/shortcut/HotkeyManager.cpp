/*
 * Keeps one global shortcut grabbed through the backend and tracks whether the grab holds.
 * registerHotkey drops any earlier grab, fills in values left out from the stored shortcut, and
 * records the key code and mask it tries, which the failure log and registerHotkeyIfPermitted
 * reuse. Backend presses are re-emitted as pressed(), and a grab the backend reports lost clears
 * m_registered.
 */
#include "logic/shortcut/HotkeyManager.h"

#include "logic/log/LogHelpers.h"
#include "logic/log/Logger.h"
#include "logic/shortcut/ShortcutSettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/HotkeyBackend.h"

HotkeyManager::HotkeyManager(UserDefaults& defaults, HotkeyBackend& backend, AccessibilityTrust& trust, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_backend(backend)
    , m_trust(trust) {
    // A signal-to-signal connection: each backend press re-emits pressed() with no handler of this
    // class in between.
    connect(&m_backend, &HotkeyBackend::pressed, this, &HotkeyManager::pressed);
    connect(&m_backend, &HotkeyBackend::registrationLost, this, &HotkeyManager::registrationLost);
}

// Releases a grab still held, so the backend is not left grabbing for an object that is gone.
HotkeyManager::~HotkeyManager() {
    unregisterHotkey();
}

void HotkeyManager::unregisterHotkey() {
    // Makes unregistering idempotent: the backend is only told when a grab is held.
    if (!m_registered)
        return;
    m_backend.unregisterHotkey();
    m_registered = false;
    Logger::hotkey().debug(QStringLiteral("Hotkey unregistered"));
}

void HotkeyManager::registerHotkey(std::optional<quint32> keyCode, std::optional<quint32> modifiers) {
    // The old grab goes first, so a failed new registration leaves nothing registered rather than
    // the old shortcut.
    unregisterHotkey();
    // Only logged: the grab is still attempted without permission.
    if (!m_trust.isTrusted(false))
        Logger::hotkey().error(QStringLiteral("Accessibility permissions not granted. Hotkey registration may fail."));

    const StoredShortcut stored = readStoredShortcut(m_defaults);
    // registerHotkey() takes both values from the settings; registerHotkey(code) keeps the given
    // key code but uses the stored modifier flags, passed through carbonModifiers.
    const quint32 code = keyCode.value_or(stored.keyCode);
    const quint32 mask = modifiers.value_or(carbonModifiers(stored.modifierFlags));

    // Kept before the attempt so a failure logs the values tried and registerHotkeyIfPermitted can
    // compare against them.
    m_keyCode = code;
    m_modifiers = mask;
    const HotkeyRegistrationResult result = m_backend.registerHotkey(code, mask);
    m_registered = result.succeeded();
    if (m_registered)
        logHotkeyRegistration(true, code, mask);
    else
        logRegistrationFailure(result);
}

void HotkeyManager::registrationLost(const HotkeyRegistrationResult& result) {
    // A loss reported after unregistering, or a second one for the same grab, logs nothing.
    if (!m_registered)
        return;
    m_registered = false;
    logRegistrationFailure(result);
}

void HotkeyManager::logRegistrationFailure(const HotkeyRegistrationResult& result) const {
    logHotkeyRegistration(false, m_keyCode, m_modifiers);
    Logger::hotkey().error(QStringLiteral("X11 key grab failed with status: %1"), {LogArgument::number(result.status)});
}

void HotkeyManager::registerHotkeyIfPermitted() {
    if (!m_trust.isTrusted(false)) {
        Logger::permissions().notice(QStringLiteral("No accessibility permission, hotkey registration skipped"));
        return;
    }
    Logger::permissions().info(QStringLiteral("Permission already granted, registering hotkey"));
    // The application comes to the front often, and a grab costs round trips to the display server
    // just when a press of the shortcut may be waiting: a grab of the stored shortcut is kept.
    const StoredShortcut stored = readStoredShortcut(m_defaults);
    const quint32 mask = carbonModifiers(stored.modifierFlags);
    // The existing grab is kept only when it holds and matches the stored key code and converted
    // mask; a changed setting falls through to a full re-registration.
    if (m_registered && m_keyCode == stored.keyCode && m_modifiers == mask) {
        logHotkeyRegistration(true, m_keyCode, m_modifiers);
        return;
    }
    unregisterHotkey();
    registerHotkey();
}
