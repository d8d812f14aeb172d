#include "SideCard.h"

#include "SemanticStyle.h"
#include "core/SymbolImage.h"

#include <QEvent>
#include <QPainter>

QPainterPath sideCardShape(const QRectF& rect) {
    QPainterPath shape;
    shape.addRoundedRect(rect, sideCardCornerRadius, sideCardCornerRadius);
    return shape;
}

void SideCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(sideCardShape(QRectF(rect())), palette().color(QPalette::Window));
}

void SideCardHeaderBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QWidget* card = parentWidget();
    painter.setClipPath(sideCardShape(QRectF(QPointF(0, 0), QSizeF(card->size()))));
    painter.fillRect(rect(), thinMaterialColor(palette()));
}

SideCardFrame::SideCardFrame(QWidget* card)
    : QWidget(card) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    card->installEventFilter(this);
    setGeometry(card->rect());
}

bool SideCardFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void SideCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(toneColor(palette(), Tone::Primary), 0.1), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sideCardShape(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

SideCardCollapseButton::SideCardCollapseButton(QWidget* parent)
    : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCollapsed(false);
}

void SideCardCollapseButton::setCollapsed(bool collapsed) {
    setProperty("symbolName", collapsed ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
    update();
}

QSize SideCardCollapseButton::sizeHint() const {
    const int side = symbolSide();
    return {side + 16, side + 8};
}

void SideCardCollapseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown())
        painter.setOpacity(0.7);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(shape, withOpacity(QColor(128, 128, 128), 0.1));
    const int side = symbolSide();
    SymbolImage::paint(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side),
                       property("symbolName").toString(), toneColor(palette(), Tone::Secondary));
    if (hasFocus()) {
        painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

int SideCardCollapseButton::symbolSide() const {
    return QFontMetrics(textStyleFont(font(), TextStyle::Caption)).height();
}
