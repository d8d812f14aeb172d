#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QPalette;
class QRectF;

// The named colours, text styles and symbols the library's views are drawn with, derived from the
// window's palette and font so they follow the appearance.
enum class Tone { Primary, Secondary, Tertiary, Blue, Green, Accent };
enum class TextStyle { Caption, Subheadline, Body, Title3, Title2, Callout, Headline, LargeTitle };
// Secondary text is the primary colour made fainter, but never below this contrast on the backgrounds it
// is drawn on (the accessibility guidelines' minimum for body text).
constexpr qreal minimumSecondaryContrast = 4.5;
QColor toneColor(const QPalette& palette, Tone tone);
// The colour at an opacity (0...1) on top of its own.
QColor withOpacity(QColor color, qreal opacity);
bool isDarkPalette(const QPalette& palette);
// `over` drawn on the opaque `under`, as one opaque colour.
QColor composited(const QColor& over, const QColor& under);
// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
qreal contrastRatio(const QColor& first, const QColor& second);
// The translucent bar behind a sheet's header and footer, as the palette's window seen through it.
QColor thinMaterialColor(const QPalette& palette);
QColor separatorColor(const QPalette& palette);

QFont textStyleFont(const QFont& base, TextStyle style, QFont::Weight weight = QFont::Normal);
// A font of `points` on the same scale, where the desktop's body text counts as 13 points.
QFont scaledFont(const QFont& base, qreal points, QFont::Weight weight = QFont::Normal);
