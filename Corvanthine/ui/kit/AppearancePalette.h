#pragma once

#include "logic/settings/AppearanceMode.h"

#include <QObject>
#include <QPalette>
#include <QPointer>

class QWidget;
class UserDefaults;

// Sets the application's style (ApplicationStyle: Fusion, whose look is the same on every desktop and which
// draws every colour from the palette, with our scroll bars and buttons), and remembers the desktop's palette as it is
// now as the one "system" stands for. Call once at start, after the application object exists and before any window is
// shown.
void installFusionStyle();

// The palette of a mode: the desktop's (as remembered at start) for System, the application's own
// light or dark palette otherwise; all three with the application's accent as their selection colour.
QPalette paletteFor(AppearanceMode mode);

// Gives a window, and so every widget in it, the palette of the mode.
void applyAppearance(QWidget* window, AppearanceMode mode);

// Gives the whole application the palette of the mode: every window that sets none of its own, and
// every menu, message box, dialog and tooltip.
void applyApplicationAppearance(AppearanceMode mode);

// Keeps the whole application in the appearance of the "appearanceMode" setting: applies it at once
// and again whenever the setting changes, so every open window follows at the same moment.
class ApplicationAppearance : public QObject {
    Q_OBJECT

public:
    explicit ApplicationAppearance(UserDefaults& defaults, QObject* parent = nullptr);

private:
    UserDefaults& m_defaults;
};

// Keeps a window in the appearance of the "appearanceMode" setting: applies it at once and again
// whenever the setting changes. Owned by the window it serves.
class AppearanceBinder : public QObject {
    Q_OBJECT

public:
    AppearanceBinder(UserDefaults& defaults, QWidget* window);

private:
    void apply();

    UserDefaults& m_defaults;
    QPointer<QWidget> m_window;
};
