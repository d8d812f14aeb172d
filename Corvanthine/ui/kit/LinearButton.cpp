#include "ui/kit/LinearButton.h"

#include "ui/kit/ApplicationStyle.h"
#include "ui/kit/SemanticStyle.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The padding and corners of every push button of the application.
constexpr qreal cornerRadius = cardCornerRadius;
// Room around the body for the keyboard focus ring.
constexpr int ring = 2;

} // namespace

LinearButton::LinearButton(const QString& text, bool isPrimary, QWidget* parent)
    : QAbstractButton(parent)
    , m_isPrimary(isPrimary) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

qreal LinearButton::drawnOpacity() const {
    if (isDown())
        return pressedOpacity;
    return m_isHovered ? hoveredOpacity : 1.0;
}

qreal LinearButton::drawnScale() const {
    return isDown() ? pressedScale : 1.0;
}

QSize LinearButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()), metrics.height())
        .grownBy(ApplicationStyle::buttonPadding(metrics))
        .grownBy(QMargins(ring, ring, ring, ring));
}

bool LinearButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
        m_isHovered = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_isHovered = false;
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void LinearButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity());
    const QRectF outer = QRectF(rect());
    painter.translate(outer.center());
    painter.scale(drawnScale(), drawnScale());
    painter.translate(-outer.center());

    const QRectF body = outer.adjusted(ring, ring, -ring, -ring);
    QPainterPath shape;
    shape.addRoundedRect(body, cornerRadius, cornerRadius);
    const QColor primary = toneColor(palette(), Tone::Primary);
    // A disabled button, primary or not, is an outline with its text in the secondary colour.
    const bool filled = m_isPrimary && isEnabled();
    if (filled) {
        painter.fillPath(shape, toneColor(palette(), Tone::Accent));
    } else {
        // A 1-point border inside the shape.
        painter.setPen(QPen(withOpacity(primary, 0.15), 1));
        painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    }
    // The disabled palette's text is faint already; the secondary colour of the active one reads better.
    const QColor disabledText = withOpacity(palette().color(QPalette::Active, QPalette::WindowText), 0.6);
    painter.setPen(filled ? QColor(Qt::white) : isEnabled() ? primary : disabledText);
    painter.setFont(font());
    painter.drawText(body, Qt::AlignCenter, text());

    if (hasFocus()) {
        painter.setOpacity(1.0);
        painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Accent), 0.5), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), cornerRadius + 1, cornerRadius + 1);
    }
}
