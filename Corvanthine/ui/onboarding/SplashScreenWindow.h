#pragma once

#include "ui/kit/BackgroundWindowDrag.h"

#include <QPixmap>
#include <QPropertyAnimation>
#include <QWidget>
#include <functional>

class SplashScreenView;

// The onboarding window "splash-screen": frameless and transparent around the rounded card its view
// draws, with a soft shadow, movable by its background, fading in and out. Closing it only hides it.
class SplashScreenWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int shadowMargin = 24;
    static constexpr int fadeInMilliseconds = 150;
    static constexpr int fadeOutMilliseconds = 120;

    // Takes the view over.
    explicit SplashScreenWindow(SplashScreenView* view);

    SplashScreenView* view() const { return m_view; }
    void fadeIn();
    // Fades out, then runs `done`.
    void fadeOut(std::function<void()> done);
    // Without real translucency the window is cut to the card's outline, so no black frame shows
    // where the shadow would be.
    void setTranslucencyAvailable(bool available);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF cardRect() const;

    SplashScreenView* m_view;
    QPropertyAnimation m_fade;
    BackgroundWindowDrag m_drag;
    QPixmap m_shadow;
    bool m_translucent = true;
};
