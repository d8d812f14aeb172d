#include "ui/quickaccess/QuickAccessPanel.h"

#include "platform/KeyboardFocusReports.h"
#include "ui/quickaccess/QuickAccessView.h"

#include <QApplication>
#include <QEvent>
#include <QPainterPath>
#include <QVBoxLayout>

QuickAccessPanel::QuickAccessPanel(KeyboardFocusReports* focusReports, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_focusReports(focusReports)
    , m_translucent(translucent)
    , m_fade(this, "windowOpacity")
    , m_drag(*this) {
    setObjectName(QStringLiteral("quick-access"));
    // Frameless, so shown nowhere; a screen reader says it as the panel opens.
    setWindowTitle(QStringLiteral("Quick Access"));
    setFixedSize(contentSize);
    if (m_translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        cutToCard();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fade.setDuration(fadeInMilliseconds);
    m_fade.setStartValue(0.0);
    m_fade.setEndValue(1.0);
    if (m_focusReports) {
        connect(m_focusReports, &KeyboardFocusReports::windowFocused, this, [this](WId window) {
            if (isVisible() && window == internalWinId())
                m_focusedSinceRequest = true;
        });
    }
}

void QuickAccessPanel::setView(QuickAccessView* view) {
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    connect(view, &QuickAccessView::keyboardFocusWanted, this, &QuickAccessPanel::takeKeyboardFocus);
    layout()->addWidget(view);
}

void QuickAccessPanel::discardView() {
    delete m_view;
}

void QuickAccessPanel::fadeIn() {
    m_fade.stop();
    m_fade.start();
}

void QuickAccessPanel::takeKeyboardFocus() {
    if (m_focusReports && m_focusReports->focusedWindow() != internalWinId())
        m_focusedSinceRequest = false;
    raise();
    activateWindow();
    // A window hidden and shown again before the platform reported the focus as gone stays Qt's
    // focus window, so the activation changes nothing and the widgets never hear of it: the
    // search field would stay without the keyboard. Hand the activation over explicitly.
    if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(this);
        QT_WARNING_POP
    }
}

bool QuickAccessPanel::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        m_activatedSinceShown = false;
        m_focusedSinceRequest = false;
    } else if (event->type() == QEvent::WindowActivate) {
        m_activatedSinceShown = true;
    }
    return QWidget::event(event);
}

bool QuickAccessPanel::hasLostTheFocus() const {
    if (!m_focusReports)
        return m_activatedSinceShown;
    return m_focusedSinceRequest && m_focusReports->focusedWindow() == 0;
}

void QuickAccessPanel::cutToCard() {
    const int inset = QuickAccessView::cardInset;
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
