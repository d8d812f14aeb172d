#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>

// Brings the main window to the front once it exists. A request made before the main window has
// reported itself is retried a few times shortly after, and carried out when the window arrives.
// The composition root makes one; the main window, the menu and the reopen handler share it.
class MainWindowFocusManager : public QObject {
    Q_OBJECT

public:
    explicit MainWindowFocusManager(QObject* parent = nullptr);

    // Marks a request pending and tries it on the next event-loop turn.
    void requestFocus();
    // Holds `window` (weakly) as the main window. A different window than the one held carries out
    // a pending request on the next turn; the window already held changes nothing.
    void attach(QWidget* window);
    // Forgets the window and drops a pending request.
    void detach();

    bool isFocusPending() const { return m_pendingFocus; }
    // The main window as last attached; null once it is destroyed.
    QWidget* window() const { return m_window; }

Q_SIGNALS:
    // Every attempt that runs, whether it finds the window or not; `attempt` counts from 0.
    void focusAttempted(int attempt);
    // The window was brought to the front and the pending request is done.
    void windowFocused();

private:
    // The wait before each attempt; the first runs on the next turn, the last entry serves for any later one.
    static constexpr std::array<int, 5> retryDelaysMs{0, 50, 100, 200, 400};

    void scheduleFocus(int attempt);
    void tryFocus(int attempt);

    QPointer<QWidget> m_window;
    bool m_pendingFocus = false;
};
