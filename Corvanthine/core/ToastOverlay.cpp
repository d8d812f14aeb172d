#include "ToastOverlay.h"

#include "FadingShadowEffect.h"
#include "ToastManager.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

ToastOverlay::ToastOverlay(ToastManager& manager, QWidget* host)
    : QWidget(host)
    , m_host(host)
    , m_animation(this, "presence")
    // The soft shadow also carries the fade, so shadow and bubble stay in step.
    , m_effect(new FadingShadowEffect(QColor(0, 0, 0, qRound(0.15 * 255)), 12, QPointF(0, 4), this)) {
    Q_ASSERT(host);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGraphicsEffect(m_effect);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QPropertyAnimation::finished, this, [this] {
        if (m_presence <= 0.0)
            hide();
    });

    connect(&manager, &ToastManager::messageChanged, this, &ToastOverlay::setText);
    connect(&manager, &ToastManager::isShowingChanged, this, &ToastOverlay::animateTo);
    m_host->installEventFilter(this);

    m_text = manager.message();
    // A window opened while a toast is up shows it in place, without an entrance of its own.
    m_presence = manager.isShowing() ? 1.0 : 0.0;
    m_effect->setOpacity(m_presence);
    placeInHost();
    setVisible(manager.isShowing());
    if (manager.isShowing())
        raise();
}

void ToastOverlay::setPresence(qreal presence) {
    m_presence = presence;
    m_effect->setOpacity(std::clamp(presence, 0.0, 1.0));
    placeInHost();
}

void ToastOverlay::setText(const QString& text) {
    m_text = text;
    placeInHost();
    update();
}

void ToastOverlay::animateTo(bool showing) {
    const qreal target = showing ? 1.0 : 0.0;
    m_animation.stop();
    if (showing) {
        raise();
        show();
    }
    m_animation.setDuration(showing ? enterMilliseconds : leaveMilliseconds);
    m_animation.setStartValue(m_presence);
    m_animation.setEndValue(target);
    m_animation.start();
}

QFont ToastOverlay::toastFont() const {
    QFont toast = font();
    toast.setPixelSize(14);
    toast.setWeight(QFont::Medium);
    return toast;
}

void ToastOverlay::placeInHost() {
    const QFontMetrics metrics(toastFont());
    const int widest = std::max(1, m_host->width() - 2 * horizontalPadding);
    const QRect textBounds =
        metrics.boundingRect(QRect(0, 0, widest, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap, m_text);
    const QSize bubble(textBounds.width() + 2 * horizontalPadding, textBounds.height() + 2 * verticalPadding);

    const int restingTop = m_host->height() - bottomMargin - bubble.height();
    // Moving in from the bottom edge starts just below it, where the toast is out of sight.
    const int travel = bottomMargin + bubble.height();
    const int top = restingTop + int(std::lround((1.0 - m_presence) * travel));
    setGeometry(QRect(QPoint((m_host->width() - bubble.width()) / 2, top), bubble));
}

bool ToastOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host) {
        if (event->type() == QEvent::Resize)
            placeInHost();
        else if (event->type() == QEvent::ChildAdded && isVisible())
            raise(); // stay above content the host adds while the toast is up
    }
    return QWidget::eventFilter(watched, event);
}

void ToastOverlay::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        placeInHost();
    QWidget::changeEvent(event);
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Stands in for a blurred material: the window colour, nudged off the content's own shade and
    // slightly translucent, so the toast reads as a layer above the window.
    const QColor window = palette().color(QPalette::Window);
    QColor material = window.lightness() > 128 ? window.darker(104) : window.lighter(150);
    material.setAlphaF(0.97f);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(bubble, material);

    painter.setFont(toastFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}
