/*
 * Derives the shared colours and fonts from a palette and the desktop font instead of fixed
 * values, so they follow light and dark appearances. A few colour primitives (opacity, mixing,
 * compositing onto an opaque colour, contrast ratio) underpin the rest: readableOn and the
 * secondary text colour search opacities in steps of 0.02 until the contrast test passes.
 * toneColor is the single entry for named tones, and the font helpers scale one desktop size into
 * three steps.
 */
#include "ui/kit/SemanticStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

// Lightness on the 0 to 255 scale, so the window colour decides: below the midpoint counts as
// dark.
bool isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

// Multiplies the existing opacity: a colour at 0.5 given 0.6 ends at 0.3.
QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor mix(const QColor& a, const QColor& b, qreal amount) {
    const auto lerp = [amount](float x, float y) { return float(x + (y - x) * amount); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

// Source-over blending whose result is always opaque, and under's own alpha is ignored: white at
// 0.6 over black gives 60 % grey.
QColor composited(const QColor& over, const QColor& under) {
    const float alpha = over.alphaF();
    const auto channel = [alpha](float top, float bottom) { return top * alpha + bottom * (1.0f - alpha); };
    return QColor::fromRgbF(channel(over.redF(), under.redF()), channel(over.greenF(), under.greenF()),
                            channel(over.blueF(), under.blueF()));
}

// Alpha is ignored, and the larger luminance is divided by the smaller, so the ratio is never
// below 1: white on black is 1.05 / 0.05 = 21.
qreal contrastRatio(const QColor& first, const QColor& second) {
    // Relative luminance and contrast as the accessibility guidelines (WCAG 2) define them.
    const auto luminance = [](const QColor& color) {
        const auto linear = [](float value) {
            return value <= 0.03928f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    };
    const qreal a = luminance(first) + 0.05;
    const qreal b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

QColor readableOn(const QColor& color, const QColor& background, qreal minimum) {
    const QColor opaque = composited(color, background);
    const QColor white(Qt::white), black(Qt::black);
    // On a tie black is chosen.
    const QColor far = contrastRatio(white, background) > contrastRatio(black, background) ? white : black;
    // Share 0 tries the composited colour itself, so one already readable comes back unchanged;
    // otherwise white or black is laid over it 2 % more each step, and if no step up to 98 %
    // passes, the pure extreme is returned.
    for (qreal share = 0; share < 1.0; share += 0.02) {
        const QColor candidate = composited(withOpacity(far, share), opaque);
        if (contrastRatio(candidate, background) >= minimum)
            return candidate;
    }
    return far;
}

namespace {

// The backgrounds secondary text is drawn on: the window, text boxes, the sheets' material bars, a
// selected card of the prompt list and a selected row of the quick-access panel.
QList<QColor> secondaryTextBackgrounds(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    return {window, palette.color(QPalette::Base), thinMaterialColor(palette),
            composited(withOpacity(text, 0.08), window),
            composited(withOpacity(palette.color(QPalette::Highlight), 0.15), window)};
}

// The text colour at 60 % opacity, or stronger where the palette needs it for secondary text to keep
// a contrast of at least 4.5:1 on every background it is drawn on.
QColor secondaryTextColor(const QPalette& palette) {
    const QColor text = palette.color(QPalette::WindowText);
    const QList<QColor> backgrounds = secondaryTextBackgrounds(palette);
    // About twenty steps from 60 % up, each tested on all five backgrounds, and this runs on every
    // call for Tone::Secondary.
    qreal opacity = 0.6;
    for (; opacity < 1.0; opacity += 0.02) {
        const QColor candidate = withOpacity(text, opacity);
        const bool readable = std::all_of(backgrounds.begin(), backgrounds.end(), [&](const QColor& background) {
            return contrastRatio(composited(candidate, background), background) >= minimumSecondaryContrast;
        });
        if (readable)
            break;
    }
    // If no step passes, the loop leaves opacity at or just past 1.0, which the clamp brings back
    // to full.
    return withOpacity(text, std::min(opacity, 1.0));
}

} // namespace

QColor toneColor(const QPalette& palette, Tone tone) {
    const QColor text = palette.color(QPalette::WindowText);
    const bool dark = isDarkPalette(palette);
    switch (tone) {
    case Tone::Primary:
        return text;
    case Tone::Secondary:
        return secondaryTextColor(palette);
    case Tone::Tertiary:
        return withOpacity(text, 0.4);
    case Tone::Blue:
        // Fixed values per appearance, not taken from the palette; Accent alone uses the palette's
        // Highlight.
        return dark ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF);
    case Tone::Green:
        return dark ? QColor(0x30, 0xD1, 0x58) : QColor(0x28, 0xCD, 0x41);
    case Tone::Accent:
        break;
    }
    return palette.color(QPalette::Highlight);
}

QColor thinMaterialColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // The window moved 5 % (dark) or 3.5 % (light) towards the text colour, always opaque.
    const qreal share = isDarkPalette(palette) ? 0.05 : 0.035;
    return QColor::fromRgbF(float(window.redF() + (text.redF() - window.redF()) * share),
                            float(window.greenF() + (text.greenF() - window.greenF()) * share),
                            float(window.blueF() + (text.blueF() - window.blueF()) * share));
}

QColor separatorColor(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), isDarkPalette(palette) ? 0.16 : 0.12);
}

QFont textStyleFont(const QFont& base, TextStyle style, QFont::Weight weight) {
    qreal scale = 1.0;
    switch (style) {
    case TextStyle::Caption:
        scale = 11.0 / 12.0;
        break;
    case TextStyle::Body:
        break;
    case TextStyle::Title:
        scale = 4.0 / 3.0;
        break;
    }
    const QFont desktop = QGuiApplication::font();
    QFont font = base;
    // A desktop font set in pixels reports no point size, so its pixel size is scaled instead: 12
    // pixels give an 11-pixel caption, kept at 1 or more.
    if (desktop.pointSizeF() > 0)
        font.setPointSizeF(desktop.pointSizeF() * scale);
    else
        font.setPixelSize(qMax(1, qRound(desktop.pixelSize() * scale)));
    font.setWeight(weight);
    return font;
}

QFont monospacedTextStyleFont(TextStyle style, QFont::Weight weight) {
    return textStyleFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), style, weight);
}

void paintColorDot(QPainter& painter, const QRectF& circle, const QColor& color) {
    // Leaves the hint, pen and brush set on the caller's painter.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(circle);
}

void paintKeyPlate(QPainter& painter, const QRectF& plate, qreal cornerRadius, const QColor& fill) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(plate, cornerRadius, cornerRadius);
    // fillPath leaves the painter's pen and brush untouched; only the antialiasing hint stays
    // changed.
    painter.fillPath(shape, fill);
}
