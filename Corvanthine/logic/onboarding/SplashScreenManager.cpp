/*
 * Reads and stores the "shown" flag in UserDefaults, and on first launch emits showRequested after
 * showDelayMs. markShown() sets the flag and emits hasShownSplashScreenChanged.
 */
#include "logic/onboarding/SplashScreenManager.h"

#include "logic/settings/SettingsKeys.h"
#include "logic/settings/UserDefaults.h"

#include <QTimer>

SplashScreenManager::SplashScreenManager(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults) {}

bool SplashScreenManager::hasShownSplashScreen() const {
    return m_defaults.boolValue(SettingsKeys::hasShownSplashScreen, SettingsDefaults::hasShownSplashScreen);
}

void SplashScreenManager::markShown() {
    m_defaults.setValue(SettingsKeys::hasShownSplashScreen, true);
    Q_EMIT hasShownSplashScreenChanged();
}

void SplashScreenManager::showSplashIfNeeded() {
    if (hasShownSplashScreen())
        return;
    // The timer uses this object as context, so nothing is emitted if the manager is destroyed
    // first.
    QTimer::singleShot(showDelayMs, this, &SplashScreenManager::showRequested);
}
