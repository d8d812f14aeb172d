/*
 * Hosts the onboarding view in a frameless window whose layout insets the view by shadowMargin on
 * every side; that band is where the shadow pixmap is painted. One QPropertyAnimation on
 * windowOpacity serves both fades, and each fade stops it and drops its earlier connections to
 * this window first, so only the latest fade's callback can run. Without translucency the window
 * is masked to the rounded card and the mask is rebuilt on each resize. Presses that reach the
 * background go to BackgroundWindowDrag, which moves the window.
 */
#include "ui/onboarding/SplashScreenWindow.h"

#include "ui/accessibility/ReadAsDialog.h"
#include "ui/kit/CardShadow.h"
#include "ui/onboarding/SplashScreenView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr CardShadow shadowLook{20, 10, 0.1};

} // namespace

SplashScreenWindow::SplashScreenWindow(SplashScreenView* view)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_view(view)
    , m_fade(this, "windowOpacity")
    , m_drag(*this) {
    setObjectName(QStringLiteral("splash-screen"));
    setWindowTitle(QStringLiteral("Corvanthine"));
    readAsDialog(this);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    // Adding the view to the layout makes it a child of this window, which then deletes it with
    // itself.
    layout->addWidget(view);
}

// For a 648×900 window this gives the card at (24, 24), 600×852: the area inside the shadow band.
QRectF SplashScreenWindow::cardRect() const {
    return QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void SplashScreenWindow::fadeIn() {
    m_fade.stop();
    m_fade.disconnect(this);
    m_fade.setDuration(fadeInMilliseconds);
    // Starting from the current opacity lets a fade that interrupts another carry on from where it
    // was, with no jump.
    m_fade.setStartValue(windowOpacity());
    m_fade.setEndValue(1.0);
    m_fade.start();
}

void SplashScreenWindow::fadeOut(std::function<void()> done) {
    m_fade.stop();
    m_fade.disconnect(this);
    m_fade.setDuration(fadeOutMilliseconds);
    m_fade.setStartValue(windowOpacity());
    m_fade.setEndValue(0.0);
    // A fade-out that is stopped by a later fadeIn or fadeOut never runs its `done`, since that
    // later call disconnects it first.
    connect(&m_fade, &QPropertyAnimation::finished, this, [done = std::move(done)] { done(); });
    m_fade.start();
}

void SplashScreenWindow::setTranslucencyAvailable(bool available) {
    m_translucent = available;
    if (available) {
        clearMask();
        return;
    }
    QPainterPath card;
    card.addRoundedRect(cardRect(), SplashScreenView::cornerRadius, SplashScreenView::cornerRadius);
    // The mask follows the card's rounded outline as a polygon, and its edge has no antialiasing.
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}

void SplashScreenWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask depends on cardRect(), which depends on the window's size, so it is cut again at
    // the new size.
    if (!m_translucent)
        setTranslucencyAvailable(false);
}

void SplashScreenWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_translucent) {
        // Cut to the card's outline, the window has no see-through pixels: the card's edge blends with the
        // card's own colour, not with black.
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // The shadow is rendered again only when the pixel size changes, for example 648×900 at ratio
    // 2.0 needs a 1296×1800 pixmap; other repaints reuse it.
    if (m_shadow.size() != size() * devicePixelRatioF())
        m_shadow = shadowLook.render(size(), devicePixelRatioF(), cardRect(), SplashScreenView::cornerRadius);
    painter.drawPixmap(0, 0, m_shadow);
}

void SplashScreenWindow::mousePressEvent(QMouseEvent* event) {
    // A press that no control took lands here: the background drags the window.
    if (!m_drag.press(event))
        QWidget::mousePressEvent(event);
}

void SplashScreenWindow::mouseMoveEvent(QMouseEvent* event) {
    m_drag.move(event);
    QWidget::mouseMoveEvent(event);
}

void SplashScreenWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_drag.release();
    QWidget::mouseReleaseEvent(event);
}
