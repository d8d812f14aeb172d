#pragma once

#include <QColor>
#include <QString>

// The colour of a tag's hexadecimal colour text: "RRGGBB" or "RGB", with anything that is not a
// letter or digit (a "#", blanks, punctuation) ignored at either end. Text that cannot be read gives
// opaque black; the result is always opaque.
QColor colorFromHex(const QString& hex);
