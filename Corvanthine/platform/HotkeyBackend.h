#pragma once

#include <QObject>
#include <QString>
#include <memory>

// The outcome of registering the global shortcut with the desktop.
struct HotkeyRegistrationResult {
    // 0 on success; an X protocol error code, or one of the negative codes below.
    int status = 0;
    QString errorText;

    static constexpr int success = 0;
    static constexpr int keyNotOnKeyboard = -1;
    static constexpr int unsupportedSession = -2;

    bool succeeded() const { return status == success; }
    static HotkeyRegistrationResult failure(int status, const QString& errorText) { return {status, errorText}; }
};

// One system-wide shortcut: a macOS virtual key code with a hot-key modifier mask (command 0x100,
// shift 0x200, option 0x800, control 0x1000). Emits pressed() once for each press of the key,
// however long it is held.
class HotkeyBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces any shortcut registered before. On failure nothing stays registered.
    virtual HotkeyRegistrationResult registerHotkey(quint32 macKeyCode, quint32 carbonModifiers) = 0;
    virtual void unregisterHotkey() = 0;
    virtual bool isRegistered() const = 0;

Q_SIGNALS:
    void pressed();
    // The registered shortcut could not be taken again after the keyboard changed (a new layout,
    // another modifier map): nothing is registered any more, for the reason given.
    void registrationLost(const HotkeyRegistrationResult& result);
};

// The backend for this session: the X11 key grab where Qt runs on X11 outside a Wayland desktop,
// else one that explains why there are no global shortcuts here.
std::unique_ptr<HotkeyBackend> createSystemHotkeyBackend(QObject* parent = nullptr);
