/*
 * Holds one pixmap, rendered by setSymbol for the widget's device pixel ratio. It reports the
 * pixmap's device-independent size as both size hints, and paints it centred in whatever rect the
 * layout gives.
 */
#include "ui/kit/DecorativeSymbol.h"

#include "ui/kit/SymbolImage.h"

#include <QPainter>
#include <QStyle>

DecorativeSymbol::DecorativeSymbol(QWidget* parent)
    : QWidget(parent) {}

void DecorativeSymbol::setSymbol(const QString& name, int side, const QColor& color) {
    m_pixmap = SymbolImage::pixmap(name, side, color, devicePixelRatioF());
    // updateGeometry lets the layout pick up the new size hint.
    updateGeometry();
    update();
}

QSize DecorativeSymbol::sizeHint() const {
    return m_pixmap.deviceIndependentSize().toSize();
}

void DecorativeSymbol::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, sizeHint(), rect()), m_pixmap);
}
