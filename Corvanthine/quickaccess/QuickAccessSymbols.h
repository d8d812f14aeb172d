#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The symbols of the quick-access panel by their names ("magnifyingglass", "xmark.circle.fill",
// "star.fill", "arrow.right.circle.fill", "curlybraces.square", "curlybraces.square.fill"), drawn
// here so they look the same whatever icon theme the desktop has, or none.
QPixmap quickAccessSymbol(const QString& name, const QColor& color, int size, qreal devicePixelRatio = 1.0);
