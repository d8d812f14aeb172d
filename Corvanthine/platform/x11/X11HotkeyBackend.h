#pragma once

#include "platform/HotkeyBackend.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <optional>

struct xcb_connection_t;

// The global shortcut as a passive key grab on the X root window, through Qt's own X connection.
// The key is found by its position (macOS key code to X key code), so the shortcut stays on the
// same key whatever the layout. Command is Ctrl, control is Super, option is Alt.
class X11HotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Without a live X connection every registration fails with the reason.
    explicit X11HotkeyBackend(QObject* parent = nullptr);
    ~X11HotkeyBackend() override;

    HotkeyRegistrationResult registerHotkey(quint32 macKeyCode, quint32 carbonModifiers) override;
    void unregisterHotkey() override;
    bool isRegistered() const override { return m_registered; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct ModifierBits {
        quint16 alt = 0;
        quint16 super = 0;
        quint16 numLock = 0;
    };

    ModifierBits modifierBits() const;
    ModifierBits readModifierBits() const;
    // The modifier states to grab the key in (with and without the lock keys); sets m_modifiers
    // and m_lockMask from the current modifier map.
    QList<quint16> wantedCombinations();
    // Grabs the key in these states on every root; 0, or the first X error code.
    int grabCombinations(const QList<quint16>& combinations);
    void ungrabCombinations(const QList<quint16>& combinations);
    static HotkeyRegistrationResult refusal(int errorCode);
    HotkeyRegistrationResult grab();
    void ungrab();
    void scheduleRegrab();
    void regrab();

    xcb_connection_t* m_connection = nullptr;
    QList<quint32> m_roots;
    quint8 m_xkbFirstEvent = 0;

    bool m_registered = false;
    quint32 m_carbonModifiers = 0;
    quint8 m_keyCode = 0;
    quint16 m_modifiers = 0;
    quint16 m_lockMask = 0;
    QList<quint16> m_grabbedModifiers;
    mutable std::optional<ModifierBits> m_modifierBits; // as last read from the server

    // A held key repeats: either as further presses (detectable auto-repeat) or as release and
    // press pairs that carry the same time stamp. Both count as the one press already reported.
    bool m_keyHeld = false;
    quint32 m_lastReleaseTime = 0;
    bool m_regrabScheduled = false;
};
