#pragma once

#include "ui/kit/BackgroundWindowDrag.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class KeyboardFocusReports;
class QuickAccessView;

// The floating window of quick access: frameless, above other windows, kept out of the taskbar,
// transparent around the card that its view draws, and movable by that background. It is created
// once and only hidden when closed; each opening hosts a new view. Without real translucency (no
// compositing manager) the window is an ordinary opaque one cut to the card's outline: no black
// frame shows where the shadow would be, and the display server has no see-through window to
// compose on every update.
class QuickAccessPanel : public QWidget {
    Q_OBJECT

public:
    // With the display server's focus reports where they can be read (see hasLostTheFocus()), and
    // see-through where windows really can be.
    explicit QuickAccessPanel(KeyboardFocusReports* focusReports = nullptr, bool translucent = true);

    bool isTranslucent() const { return m_translucent; }

    QuickAccessView* view() const { return m_view; }
    // Replaces the hosted view (the previous one is deleted once control returns to the event loop).
    void setView(QuickAccessView* view);
    // Deletes the hosted view at once, for when what it shows goes away.
    void discardView();
    // Fades the window in from transparent.
    void fadeIn();
    // Raises the panel and asks for the keyboard focus. Until the display server has given it,
    // news that the application lost the focus is older than the request (see hasLostTheFocus()).
    void takeKeyboardFocus();
    // The panel had the keyboard focus it last asked for, and the application has lost it since:
    // the user turned to another program. Qt reports a loss only after a grace period, so its
    // notice may speak of a loss from before the panel was shown or asked again; with the display
    // server's reports, such a notice does not count. Without them, the panel's activation since it
    // was shown is all there is to go by.
    bool hasLostTheFocus() const;

    static constexpr QSize contentSize{712, 552};
    static constexpr int fadeInMilliseconds = 120;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void cutToCard();

    KeyboardFocusReports* m_focusReports;
    bool m_translucent;
    QPointer<QuickAccessView> m_view;
    QPropertyAnimation m_fade;
    BackgroundWindowDrag m_drag;
    bool m_activatedSinceShown = false;
    bool m_focusedSinceRequest = false;
};
