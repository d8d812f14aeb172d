#pragma once

#include "platform/HotkeyBackend.h"

// Where no program may grab a key for itself (Wayland, offscreen): every registration fails
// with the reason.
class UnsupportedHotkeyBackend : public HotkeyBackend {
    Q_OBJECT

public:
    explicit UnsupportedHotkeyBackend(QString reason, QObject* parent = nullptr);

    HotkeyRegistrationResult registerHotkey(quint32 macKeyCode, quint32 carbonModifiers) override;
    void unregisterHotkey() override {}
    bool isRegistered() const override { return false; }

    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};
