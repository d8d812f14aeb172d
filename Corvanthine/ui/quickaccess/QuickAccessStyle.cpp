/*
 * Builds the quick-access panel's fonts and colours from a base font and palette, using the shared
 * semantic style helpers. Fonts are type-scale steps. Colours are either palette roles, library
 * tones, or the text colour at reduced opacity or blended into the window colour, so they follow
 * any palette change.
 */
#include "ui/quickaccess/QuickAccessStyle.h"

#include "ui/kit/SemanticStyle.h"

#include <QFontDatabase>

namespace QuickAccessStyle {

// The panel's fonts are steps of the application's type scale.
QFont title3Font(const QFont& base) {
    return textStyleFont(base, TextStyle::Title);
}

QFont headlineFont(const QFont& base) {
    return textStyleFont(base, TextStyle::Body, QFont::DemiBold);
}

QFont captionFont(const QFont& base) {
    return textStyleFont(base, TextStyle::Caption);
}

// Gives the same Caption step as captionFont.
QFont caption2Font(const QFont& base) {
    return textStyleFont(base, TextStyle::Caption);
}

QFont monospacedCaptionFont(const QFont& base) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // When the caption font reports no positive point size, 8 points is used instead.
    font.setPointSizeF(captionFont(base).pointSizeF() > 0 ? captionFont(base).pointSizeF() : 8.0);
    return font;
}

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
    // The library's secondary text, readable on the panel's backgrounds in either appearance.
    return toneColor(palette, Tone::Secondary);
}

QColor tertiary(const QPalette& palette) {
    // Secondary levels are the text colour at 30% and 12% opacity, so they change along with the
    // appearance.
    return withOpacity(primary(palette), 0.3);
}

QColor quaternary(const QPalette& palette) {
    return withOpacity(primary(palette), 0.12);
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor accentForeground(const QPalette& palette) {
    return toneColor(palette, Tone::AccentForeground);
}

QColor regularMaterial(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

QColor ultraThinMaterial(const QPalette& palette) {
    // The window colour mixed with the text colour at weight 0.04, giving a band barely apart from
    // the card.
    return mix(palette.color(QPalette::Window), primary(palette), 0.04);
}

} // namespace QuickAccessStyle
