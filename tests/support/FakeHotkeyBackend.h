#pragma once

#include "platform/HotkeyBackend.h"

#include <QList>
#include <QPair>

// Records registrations and answers with a chosen result; press() stands in for the user, lose()
// for a keyboard change that takes the shortcut away.
class FakeHotkeyBackend : public HotkeyBackend {
    Q_OBJECT

public:
    using HotkeyBackend::HotkeyBackend;

    HotkeyRegistrationResult registerHotkey(quint32 macKeyCode, quint32 carbonModifiers) override {
        registrations.append({macKeyCode, carbonModifiers});
        registered = nextResult.succeeded();
        return nextResult;
    }
    void unregisterHotkey() override {
        ++unregisterCalls;
        registered = false;
    }
    bool isRegistered() const override { return registered; }

    void press() { Q_EMIT pressed(); }
    // The desktop took the shortcut away, as a failed re-grab after a keyboard change does.
    void lose(const HotkeyRegistrationResult& result) {
        registered = false;
        Q_EMIT registrationLost(result);
    }

    HotkeyRegistrationResult nextResult;
    QList<QPair<quint32, quint32>> registrations;
    int unregisterCalls = 0;
    bool registered = false;
};
