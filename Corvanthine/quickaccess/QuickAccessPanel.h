#pragma once

#include "library/BackgroundWindowDrag.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

class QuickAccessView;

// The floating window of quick access: frameless, above other windows, kept out of the taskbar,
// transparent around the card that its view draws, and movable by that background. It is created
// once and only hidden when closed; each opening hosts a new view.
class QuickAccessPanel : public QWidget {
    Q_OBJECT

public:
    QuickAccessPanel();

    QuickAccessView* view() const { return m_view; }
    // Replaces the hosted view (the previous one is deleted once control returns to the event loop).
    void setView(QuickAccessView* view);
    // Deletes the hosted view at once, for when what it shows goes away.
    void discardView();
    // Fades the window in from transparent.
    void fadeIn();
    // Without real translucency the window is cut to the card's outline, so no black frame shows
    // where the shadow would be.
    void setTranslucencyAvailable(bool available);

    // The panel became the active window since it was last shown.
    bool wasActivatedSinceShown() const { return m_activatedSinceShown; }

    static constexpr QSize contentSize{712, 552};
    static constexpr int fadeInMilliseconds = 120;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QuickAccessView> m_view;
    QPropertyAnimation m_fade;
    BackgroundWindowDrag m_drag;
    bool m_activatedSinceShown = false;
};
