/*
 * Derives the colours and fonts the views draw with from a palette and a base font, so they follow
 * the light or dark appearance. isDarkPalette picks between the dark and light variants used by
 * the tone, material and separator colours, and withOpacity makes the fainter tones out of the
 * text colour. textStyleFont maps a named style to a point size and hands it to scaledFont, which
 * scales the base font.
 */
#include "SemanticStyle.h"

#include <QPalette>

bool isDarkPalette(const QPalette& palette) {
    // Lightness runs from 0 to 255, so a window colour in the lower half counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor withOpacity(QColor color, qreal opacity) {
    // Multiplies the existing alpha rather than replacing it, so an already translucent colour
    // gets fainter still: alpha 0.5 at opacity 0.4 gives 0.2.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor toneColor(const QPalette& palette, Tone tone) {
    const QColor text = palette.color(QPalette::WindowText);
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case Tone::Primary:
        return text;
    case Tone::Secondary:
        return withOpacity(text, 0.6);
    case Tone::Tertiary:
        return withOpacity(text, 0.4);
    case Tone::Blue:
        return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    case Tone::Green:
        return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xCD, 0x41);
    case Tone::Accent:
        break;
    }
    // Reached for Accent and for any value the switch does not return on, giving the palette's
    // highlight.
    return palette.color(QPalette::Highlight);
}

QColor thinMaterialColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Mixes the window colour that share of the way toward the text colour and returns it opaque:
    // a white window with black text gives 1 + (0 − 1) × 0.035 = 0.965 per channel.
    const qreal share = isDarkPalette(palette) ? 0.05 : 0.035;
    return QColor::fromRgbF(float(window.redF() + (text.redF() - window.redF()) * share),
                            float(window.greenF() + (text.greenF() - window.greenF()) * share),
                            float(window.blueF() + (text.blueF() - window.blueF()) * share));
}

QColor separatorColor(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.16 : 0.12);
}

QFont textStyleFont(const QFont& base, TextStyle style, QFont::Weight weight) {
    // The proportions of the usual type scale (caption 10, subheadline 11, callout 12, body and
    // headline 13, title3 15, title2 17, large title 26). Headline is body-sized; its semibold weight
    // is the caller's to ask for.
    qreal points = 13.0;
    switch (style) {
    case TextStyle::Caption:
        points = 10.0;
        break;
    case TextStyle::Subheadline:
        points = 11.0;
        break;
    case TextStyle::Body:
        break;
    case TextStyle::Title3:
        points = 15.0;
        break;
    case TextStyle::Title2:
        points = 17.0;
        break;
    case TextStyle::Callout:
        points = 12.0;
        break;
    case TextStyle::Headline:
        break;
    case TextStyle::LargeTitle:
        points = 26.0;
        break;
    }
    return scaledFont(base, points, weight);
}

QFont scaledFont(const QFont& base, qreal points, QFont::Weight weight) {
    // Relative to the desktop's body font, which stands for 13 points.
    const qreal scale = points / 13.0;
    QFont font = base;
    // A font sized in pixels reports a point size of -1, so that case scales the pixel size
    // instead, rounded and kept at least 1: 16 px for a caption gives round(16 × 10 / 13) = 12.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(base.pixelSize() * scale)));
    // The given weight always replaces the base font's weight, even when the caller leaves the
    // default Normal.
    font.setWeight(weight);
    return font;
}
