#pragma once

#include <QPropertyAnimation>
#include <QWidget>

class FadingShadowEffect;

// A layer over whatever a window shows, centred a margin above the window's bottom edge. It slides
// in from that edge with a fade and leaves the same way, under a soft shadow that fades with it. The
// subclass says how large it is and calls placeInHost() when that changes.
class BottomOverlay : public QWidget {
    Q_OBJECT
    // 0 = below the bottom edge and transparent, 1 = in place and opaque.
    Q_PROPERTY(qreal presence READ presence WRITE setPresence)

public:
    qreal presence() const { return m_presence; }
    void setPresence(qreal presence);

protected:
    struct Motion {
        int bottomMargin;
        int enterMilliseconds;
        int leaveMilliseconds;
    };

    BottomOverlay(QWidget* host, Motion motion, FadingShadowEffect* shadow);

    // The size the layer takes in the host as it is now.
    virtual QSize overlaySize() const = 0;

    QWidget* host() const { return m_host; }
    // Stands in for a blurred material: the window colour, nudged off the content's own shade and
    // slightly translucent, so the layer reads as lying above the window.
    QColor materialColor() const;
    // In place or gone at once, without a movement: for a window opened while the layer is up.
    void setShownAtOnce(bool shown);
    void animateTo(bool showing);
    void placeInHost();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_host;
    Motion m_motion;
    FadingShadowEffect* m_shadow;
    QPropertyAnimation m_animation;
    qreal m_presence = 0.0;
};
