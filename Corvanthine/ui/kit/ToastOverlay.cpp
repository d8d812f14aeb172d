/*
 * Shows the toast manager's message in a rounded bubble that BottomOverlay places and animates.
 * messageChanged sets the text and places the overlay again, and isShowingChanged drives the slide
 * in or out. overlaySize wraps the text to the host's width less the padding to size the bubble.
 */
#include "ui/kit/ToastOverlay.h"

#include "logic/toasts/ToastManager.h"
#include "ui/kit/FadingShadowEffect.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

ToastOverlay::ToastOverlay(ToastManager& manager, QWidget* host)
    : BottomOverlay(host, {bottomMargin, enterMilliseconds, leaveMilliseconds},
                    new FadingShadowEffect(QColor(0, 0, 0, qRound(0.15 * 255)), 12, QPointF(0, 4)))
    , m_manager(manager) {
    // Transparent to the mouse and never focused, so neither clicks nor the keyboard stop at it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&manager, &ToastManager::messageChanged, this, &ToastOverlay::setText);
    connect(&manager, &ToastManager::isShowingChanged, this, &ToastOverlay::animateTo);
    // Read now, as the signal reports only later changes.
    m_text = manager.message();
    // A window opened while a toast is up shows it in place, without an entrance of its own.
    setShownAtOnce(manager.isShowing());
}

void ToastOverlay::setText(const QString& text) {
    m_text = text;
    placeInHost();
    update();
}

QFont ToastOverlay::toastFont() const {
    QFont toast = font();
    toast.setPixelSize(14);
    toast.setWeight(QFont::Medium);
    return toast;
}

QSize ToastOverlay::overlaySize() const {
    const QFontMetrics metrics(toastFont());
    // At least 1 pixel, so a host narrower than the padding still gives a valid rectangle; e.g. a
    // 400-pixel host wraps the text at 360.
    const int widest = std::max(1, host()->width() - 2 * horizontalPadding);
    const QRect textBounds =
        metrics.boundingRect(QRect(0, 0, widest, QWIDGETSIZE_MAX), Qt::AlignLeft | Qt::TextWordWrap, m_text);
    // Text bounds plus padding on each side, e.g. a 200×17 line gives a 240×41 bubble.
    return {textBounds.width() + 2 * horizontalPadding, textBounds.height() + 2 * verticalPadding};
}

void ToastOverlay::changeEvent(QEvent* event) {
    // A new font changes the text's bounds, so the bubble is sized and placed again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        placeInHost();
    QWidget::changeEvent(event);
}

void ToastOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(bubble, materialColor());

    painter.setFont(toastFont());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}
