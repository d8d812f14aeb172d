#pragma once

#include <QObject>

class UserDefaults;

// Decides whether the onboarding window greets the user: only until it has been shown once
// ("hasShownSplashScreen").
class SplashScreenManager : public QObject {
    Q_OBJECT

public:
    static constexpr int showDelayMs = 500;

    explicit SplashScreenManager(UserDefaults& defaults, QObject* parent = nullptr);

    bool hasShownSplashScreen() const;
    // The onboarding is done: stores "hasShownSplashScreen" and tells the observers.
    void markShown();
    // On first launch, asks for the onboarding window half a second later; otherwise does nothing.
    void showSplashIfNeeded();

Q_SIGNALS:
    void showRequested();
    void hasShownSplashScreenChanged();

private:
    UserDefaults& m_defaults;
};
