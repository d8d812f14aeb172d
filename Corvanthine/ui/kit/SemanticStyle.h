#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QPalette;
class QRectF;

// The named colours, text styles and symbols the library's views are drawn with, derived from the
// window's palette and font so they follow the appearance.
enum class Tone { Primary, Secondary, Tertiary, Blue, Green, Accent };
// The type scale: three steps, derived from the desktop's font size (textStyleFont()).
enum class TextStyle {
    Caption, // descriptions, previews, dates, counts and notes
    Body,    // what is read and typed: the desktop's own size
    Title,   // the titles of windows, sheets, sections and cards
};
// Secondary text is the primary colour made fainter, but never below this contrast on the backgrounds it
// is drawn on (the accessibility guidelines' minimum for body text).
constexpr qreal minimumSecondaryContrast = 4.5;
QColor toneColor(const QPalette& palette, Tone tone);
// The colour at an opacity (0...1) on top of its own.
QColor withOpacity(QColor color, qreal opacity);
bool isDarkPalette(const QPalette& palette);
// The colour `amount` (0...1) of the way from `a` to `b`, every channel and the opacity alike.
QColor mix(const QColor& a, const QColor& b, qreal amount);
// `over` drawn on the opaque `under`, as one opaque colour.
QColor composited(const QColor& over, const QColor& under);
// The contrast ratio of two opaque colours, 1 (none) to 21 (black on white).
qreal contrastRatio(const QColor& first, const QColor& second);
// `color` (drawn on the opaque `background`) as one opaque colour of the same hue, made darker on a light
// background or lighter on a dark one as far as it takes to keep `minimum` contrast on it.
QColor readableOn(const QColor& color, const QColor& background, qreal minimum = minimumSecondaryContrast);
// The translucent bar behind a sheet's header and footer, as the palette's window seen through it.
QColor thinMaterialColor(const QPalette& palette);
QColor separatorColor(const QPalette& palette);

// A tag's colour as a filled circle without outline, in `circle`.
void paintColorDot(QPainter& painter, const QRectF& circle, const QColor& color);
// The rounded plate behind the keys of a shortcut, filling `plate`.
void paintKeyPlate(QPainter& painter, const QRectF& plate, qreal cornerRadius, const QColor& fill);

// The corners of every card and push button.
inline constexpr qreal cardCornerRadius = 8;

// A font of the type scale: `base` (its family and style) at the step's size, which the scale derives from
// the desktop's font size alone, whatever size `base` has, so a step looks the same wherever it is used.
// Captions are 11/12 of the body (11 pixels at the usual 12), titles 4/3 of it.
QFont textStyleFont(const QFont& base, TextStyle style, QFont::Weight weight = QFont::Normal);
// The desktop's monospaced font at a step of the type scale: keys of shortcuts, commands.
QFont monospacedTextStyleFont(TextStyle style, QFont::Weight weight = QFont::Normal);
