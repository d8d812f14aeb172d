#include "platform/x11/X11HotkeyBackend.h"

#include "platform/MacKeyCodes.h"
#include "platform/x11/X11Session.h"

#include <QCoreApplication>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

constexpr xcb_keysym_t keysymNumLock = 0xff7f;
constexpr xcb_keysym_t keysymAltL = 0xffe9;
constexpr xcb_keysym_t keysymAltR = 0xffea;
constexpr xcb_keysym_t keysymSuperL = 0xffeb;
constexpr xcb_keysym_t keysymSuperR = 0xffec;

constexpr int xErrorBadAccess = 10;
// Event types of the keyboard extension, in the byte after the response type.
constexpr quint8 xkbNewKeyboardNotify = 0;
constexpr quint8 xkbMapNotify = 1;

constexpr quint16 coreModifierBits = 0xff;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

QList<xcb_keycode_t> keyCodesFor(xcb_key_symbols_t* symbols, std::initializer_list<xcb_keysym_t> keysyms) {
    QList<xcb_keycode_t> result;
    for (xcb_keysym_t keysym : keysyms) {
        XcbReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        for (xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
            result.append(*code);
    }
    return result;
}

} // namespace

X11HotkeyBackend::X11HotkeyBackend(QObject* parent)
    : HotkeyBackend(parent)
    , m_connection(X11Session::liveConnection()) {
    if (!m_connection)
        return;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection)); it.rem; xcb_screen_next(&it))
        m_roots.append(it.data->root);

    // Qt's connection uses the keyboard extension, which may announce keymap changes with its own
    // events instead of the core MappingNotify.
    static const char xkbName[] = "XKEYBOARD";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(m_connection, static_cast<quint16>(std::strlen(xkbName)), xkbName);
    XcbReply<xcb_query_extension_reply_t> extension(xcb_query_extension_reply(m_connection, cookie, nullptr));
    if (extension && extension->present)
        m_xkbFirstEvent = extension->first_event;

    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotkeyBackend::~X11HotkeyBackend() {
    QCoreApplication* app = QCoreApplication::instance();
    // Without the application its X connection is gone, and the server has dropped the grabs with it.
    if (!m_connection || !app)
        return;
    unregisterHotkey();
    app->removeNativeEventFilter(this);
}

HotkeyRegistrationResult X11HotkeyBackend::registerHotkey(quint32 macKeyCode, quint32 carbonModifiers) {
    unregisterHotkey();
    if (!m_connection || xcb_connection_has_error(m_connection))
        return HotkeyRegistrationResult::failure(HotkeyRegistrationResult::unsupportedSession,
                                                 X11Session::unavailableReason());
    const std::optional<quint8> keyCode = MacKeyCodes::toX11KeyCode(macKeyCode);
    if (!keyCode)
        return HotkeyRegistrationResult::failure(
            HotkeyRegistrationResult::keyNotOnKeyboard,
            QStringLiteral("Key code %1 has no key on this keyboard").arg(macKeyCode));
    m_keyCode = *keyCode;
    m_carbonModifiers = carbonModifiers;
    const HotkeyRegistrationResult result = grab();
    m_registered = result.succeeded();
    m_keyHeld = false;
    return result;
}

void X11HotkeyBackend::unregisterHotkey() {
    if (!m_registered)
        return;
    ungrab();
    m_registered = false;
    m_keyHeld = false;
}

X11HotkeyBackend::ModifierBits X11HotkeyBackend::modifierBits() const {
    // Asking the server costs two round trips, and the shortcut is registered again whenever the
    // application comes to the front: the answer is kept until the keyboard mapping changes.
    if (!m_modifierBits)
        m_modifierBits = readModifierBits();
    return *m_modifierBits;
}

X11HotkeyBackend::ModifierBits X11HotkeyBackend::readModifierBits() const {
    // The usual assignment, kept where the server's modifier map names no such key.
    ModifierBits bits{XCB_MOD_MASK_1, XCB_MOD_MASK_4, XCB_MOD_MASK_2};

    const xcb_get_modifier_mapping_cookie_t cookie = xcb_get_modifier_mapping(m_connection);
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(m_connection, cookie, nullptr));
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection);
    if (!mapping || !symbols) {
        xcb_key_symbols_free(symbols);
        return bits;
    }
    const QList<xcb_keycode_t> altKeys = keyCodesFor(symbols, {keysymAltL, keysymAltR});
    const QList<xcb_keycode_t> superKeys = keyCodesFor(symbols, {keysymSuperL, keysymSuperR});
    const QList<xcb_keycode_t> numLockKeys = keyCodesFor(symbols, {keysymNumLock});
    xcb_key_symbols_free(symbols);

    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    ModifierBits found;
    // Shift, Lock and Control have fixed places; Alt, Super and Num Lock sit on one of Mod1...Mod5.
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t key = keys[modifier * perModifier + i];
            if (key == 0)
                continue;
            const quint16 bit = quint16(1u << modifier);
            if (altKeys.contains(key))
                found.alt |= bit;
            if (superKeys.contains(key))
                found.super |= bit;
            if (numLockKeys.contains(key))
                found.numLock |= bit;
        }
    }
    if (found.alt)
        bits.alt = found.alt;
    if (found.super)
        bits.super = found.super;
    if (found.numLock)
        bits.numLock = found.numLock;
    return bits;
}

QList<quint16> X11HotkeyBackend::wantedCombinations() {
    const ModifierBits bits = modifierBits();
    quint16 modifiers = 0;
    if (m_carbonModifiers & CarbonModifiers::command)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (m_carbonModifiers & CarbonModifiers::shift)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (m_carbonModifiers & CarbonModifiers::option)
        modifiers |= bits.alt;
    if (m_carbonModifiers & CarbonModifiers::control)
        modifiers |= bits.super;
    m_modifiers = modifiers;
    m_lockMask = XCB_MOD_MASK_LOCK | bits.numLock;

    // A grab matches the exact modifier state, so Caps Lock or Num Lock being on would otherwise
    // turn the shortcut off.
    QList<quint16> variants;
    for (quint16 locks :
         {quint16(0), quint16(XCB_MOD_MASK_LOCK), bits.numLock, quint16(XCB_MOD_MASK_LOCK | bits.numLock)}) {
        const quint16 combination = modifiers | locks;
        if (!variants.contains(combination))
            variants.append(combination);
    }
    return variants;
}

int X11HotkeyBackend::grabCombinations(const QList<quint16>& combinations) {
    QList<xcb_void_cookie_t> cookies;
    for (quint32 root : std::as_const(m_roots))
        for (quint16 combination : combinations)
            cookies.append(xcb_grab_key_checked(m_connection, 0, root, combination, m_keyCode, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC));
    int errorCode = 0;
    for (const xcb_void_cookie_t& cookie : std::as_const(cookies)) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error && errorCode == 0)
            errorCode = error->error_code;
    }
    return errorCode;
}

void X11HotkeyBackend::ungrabCombinations(const QList<quint16>& combinations) {
    for (quint32 root : std::as_const(m_roots))
        for (quint16 combination : combinations)
            xcb_ungrab_key(m_connection, m_keyCode, root, combination);
    xcb_flush(m_connection);
}

HotkeyRegistrationResult X11HotkeyBackend::refusal(int errorCode) {
    if (errorCode == xErrorBadAccess)
        return HotkeyRegistrationResult::failure(errorCode,
                                                 QStringLiteral("Another program already uses this shortcut"));
    return HotkeyRegistrationResult::failure(
        errorCode, QStringLiteral("The X server refused the shortcut (X error %1)").arg(errorCode));
}

HotkeyRegistrationResult X11HotkeyBackend::grab() {
    const QList<quint16> wanted = wantedCombinations();
    const int errorCode = grabCombinations(wanted);
    if (errorCode == 0) {
        m_grabbedModifiers = wanted;
        return {};
    }
    // Ungrabbing only releases this client's own grabs, so the refused variants are safe to include.
    ungrabCombinations(wanted);
    return refusal(errorCode);
}

void X11HotkeyBackend::ungrab() {
    ungrabCombinations(m_grabbedModifiers);
    m_grabbedModifiers.clear();
}

void X11HotkeyBackend::scheduleRegrab() {
    m_modifierBits.reset();
    if (!m_registered || m_regrabScheduled)
        return;
    m_regrabScheduled = true;
    // Not from inside the event filter: the grab waits for the server's answer.
    QMetaObject::invokeMethod(this, &X11HotkeyBackend::regrab, Qt::QueuedConnection);
}

void X11HotkeyBackend::regrab() {
    m_regrabScheduled = false;
    if (!m_registered)
        return;
    // Key codes are positions and stay; what may move is which ModN carries Alt, Super or Num Lock.
    // The change is often announced by the very press of the shortcut (its first key came from
    // another keyboard), so the grab never lapses: new combinations are taken before old ones go.
    const QList<quint16> wanted = wantedCombinations();
    QList<quint16> added;
    for (quint16 combination : wanted)
        if (!m_grabbedModifiers.contains(combination))
            added.append(combination);
    QList<quint16> dropped;
    for (quint16 combination : std::as_const(m_grabbedModifiers))
        if (!wanted.contains(combination))
            dropped.append(combination);
    if (const int errorCode = grabCombinations(added); errorCode != 0) {
        ungrabCombinations(added);
        ungrab();
        m_registered = false;
        m_keyHeld = false;
        Q_EMIT registrationLost(refusal(errorCode));
        return;
    }
    ungrabCombinations(dropped);
    m_grabbedModifiers = wanted;
}

bool X11HotkeyBackend::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;

    switch (type) {
    case XCB_KEY_PRESS: {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (!m_registered || key->detail != m_keyCode || !m_roots.contains(key->event))
            return false;
        const bool repeat = m_keyHeld || key->time == m_lastReleaseTime;
        m_keyHeld = true;
        const quint16 state = key->state & coreModifierBits & ~m_lockMask;
        if (!repeat && state == m_modifiers)
            Q_EMIT pressed();
        // Qt sees the press too (no window of its own takes a key on the root): it stamps the
        // panel's activation with the time of the latest user event, and a window manager refuses
        // an activation older than the user's latest action. Answered from here, the press opens
        // the panel before Qt has read it, yet Qt activates a window only once the server reports
        // it mapped, which comes after this press.
        return false;
    }
    case XCB_KEY_RELEASE: {
        auto* key = reinterpret_cast<xcb_key_release_event_t*>(event);
        if (!m_registered || key->detail != m_keyCode || !m_roots.contains(key->event))
            return false;
        m_keyHeld = false;
        m_lastReleaseTime = key->time;
        return false;
    }
    case XCB_MAPPING_NOTIFY: {
        auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (mapping->request == XCB_MAPPING_MODIFIER || mapping->request == XCB_MAPPING_KEYBOARD)
            scheduleRegrab();
        return false;
    }
    default:
        if (m_xkbFirstEvent != 0 && type == m_xkbFirstEvent) {
            const quint8 xkbType = reinterpret_cast<const quint8*>(event)[1];
            if (xkbType == xkbNewKeyboardNotify || xkbType == xkbMapNotify)
                scheduleRegrab();
        }
        return false;
    }
}
