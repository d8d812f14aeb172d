#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

class ToastManager;
class ToastOverlay;

// Has a screen reader say each toast once, as a status message, without moving the keyboard focus.
// Every window that shows toasts shows the same one, so one of them says it: the one in the window the
// user is in, else in the nearest window under it (a sheet's opener) that shows toasts; failing that
// (another program has the keyboard), that of a window of its own (the main window). It is said once
// the toast has come into place, after the focus has settled where the act that raised it put it
// (a menu closed, a sheet gone), so the screen reader's news of the focus does not cut it short. A new
// text while the toast is up is said as well. The composition root makes one per ToastManager.
class ToastAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit ToastAnnouncer(ToastManager& manager, QObject* parent = nullptr);

private:
    // The layers of this manager's toast in the application's windows.
    QList<ToastOverlay*> overlays() const;
    // Has the layer that says the toast say it, in a notification of its own over the toast.
    void announce();
    // Takes a layer's notification out of a screen reader's sight.
    static void withdraw(ToastOverlay* overlay);

    ToastManager& m_manager;
    QTimer m_entrance;
};
