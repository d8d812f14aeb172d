/*
 * Ignores the key code and modifiers; every registration fails as an unsupported session, carrying
 * the reason given at construction.
 */
#include "platform/UnsupportedHotkeyBackend.h"

UnsupportedHotkeyBackend::UnsupportedHotkeyBackend(QString reason, QObject* parent)
    : HotkeyBackend(parent)
    , m_reason(std::move(reason)) {}

HotkeyRegistrationResult UnsupportedHotkeyBackend::registerHotkey(quint32, quint32) {
    return HotkeyRegistrationResult::failure(HotkeyRegistrationResult::unsupportedSession, m_reason);
}
