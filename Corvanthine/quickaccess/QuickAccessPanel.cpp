/*
 * A frameless, always-on-top tool window that holds one QuickAccessView at a time. fadeIn animates
 * its opacity from 0 to 1. event tracks whether the window has been activated since it was last
 * shown. Presses that no control takes go to m_drag, which moves the window. Without translucency,
 * a mask cuts the window down to the view's rounded card.
 */
#include "QuickAccessPanel.h"

#include "QuickAccessView.h"

#include <QEvent>
#include <QPainterPath>
#include <QVBoxLayout>

QuickAccessPanel::QuickAccessPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_fade(this, "windowOpacity")
    , m_drag(*this) {
    setObjectName(QStringLiteral("quick-access"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(contentSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fade.setDuration(fadeInMilliseconds);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
}

void QuickAccessPanel::setView(QuickAccessView* view) {
    if (m_view) {
        m_view->hide();
        // The old view is hidden now, but deleteLater leaves the deletion to the event loop, so
        // code still running in that view keeps a valid object.
        m_view->deleteLater();
    }
    m_view = view;
    layout()->addWidget(view);
}

void QuickAccessPanel::discardView() {
    delete m_view;
}

void QuickAccessPanel::fadeIn() {
    // Stopping first makes a fade that is already running restart from 0 instead of carrying on.
    m_fade.stop();
    m_fade.start();
}

bool QuickAccessPanel::event(QEvent* event) {
    // Show clears the flag and WindowActivate sets it, so the flag tells whether activation came
    // after the latest show.
    if (event->type() == QEvent::Show)
        m_activatedSinceShown = false;
    else if (event->type() == QEvent::WindowActivate)
        m_activatedSinceShown = true;
    return QWidget::event(event);
}

void QuickAccessPanel::setTranslucencyAvailable(bool available) {
    if (available) {
        clearMask();
        return;
    }
    const int inset = QuickAccessView::cardInset;
    // The rounded card is inset by cardInset on every side, so the mask also cuts away the margin
    // around it; the curves become a polygon.
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), QuickAccessView::cardRadius,
                        QuickAccessView::cardRadius);
    setMask(QRegion(card.toFillPolygon().toPolygon()));
}

void QuickAccessPanel::mousePressEvent(QMouseEvent* event) {
    // A press that no control took lands here: the background drags the window.
    if (!m_drag.press(event))
        QWidget::mousePressEvent(event);
}

void QuickAccessPanel::mouseMoveEvent(QMouseEvent* event) {
    m_drag.move(event);
    QWidget::mouseMoveEvent(event);
}

void QuickAccessPanel::mouseReleaseEvent(QMouseEvent* event) {
    m_drag.release();
    QWidget::mouseReleaseEvent(event);
}
