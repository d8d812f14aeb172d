#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QPainter;

// The few symbol images the application shows, drawn with QPainter so they look the same on every
// desktop whatever its icon theme, and follow the palette's colours. A symbol is named as the
// rest of the application names it ("exclamationmark.triangle.fill", "info.circle", ...).
namespace SymbolImage {

// Whether `name` is a symbol drawn here.
bool isKnown(const QString& name);

// Draws the symbol `name` in `color`, filling the square centred in `rect`; nothing for an unknown name.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

// The symbol `name` in `color`, `size` logical pixels square, sharp at `devicePixelRatio`;
// a null pixmap for an unknown name.
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);

} // namespace SymbolImage
