#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;

// The symbols the application shows, named as the rest of the application names them
// ("exclamationmark.triangle.fill", "info.circle", ...). Each is an SVG file in the resources, drawn in
// one colour of the palette by SymbolIconEngine, so it looks the same on every desktop whatever its
// icon theme.
namespace SymbolImage {

// Whether `name` is one of the symbols.
bool isKnown(const QString& name);

// The symbol `name` as an icon in `color` (and in `disabledColor` when disabled, if one is given; else
// the style derives the disabled look); a null icon for an unknown name.
QIcon icon(const QString& name, const QColor& color, const QColor& disabledColor = {});

// Draws the symbol `name` in `color`, filling the square centred in `rect` (the painter may be moved and
// scaled, not turned); nothing for an unknown name.
void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);

// The symbol `name` in `color`, `size` logical pixels square, sharp at `devicePixelRatio`;
// a null pixmap for an unknown name.
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);

} // namespace SymbolImage
