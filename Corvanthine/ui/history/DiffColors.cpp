/*
 * Works out every colour of the comparison from two hues and the window colour. Each background is
 * a translucent tint composited onto the surface beneath it, and each text colour is chosen
 * against the exact background it sits on, so an Old label and a removed line can get different
 * reds.
 */
#include "ui/history/DiffColors.h"

#include "ui/kit/SemanticStyle.h"
#include "ui/kit/TonedWidgets.h"

#include <QPalette>

namespace DiffColors {

QColor hue(const QPalette& palette, DiffLineKind kind) {
    // Only Removed is red; every other kind, an unchanged one included, gets the green.
    return kind == DiffLineKind::Removed ? systemRed(palette) : toneColor(palette, Tone::Green);
}

QColor sectionBackground(const QPalette& palette) {
    return composited(withOpacity(quaternaryFill(palette), 0.5), palette.color(QPalette::Window));
}

QColor lineBackground(const QPalette& palette, DiffLineKind kind) {
    return composited(withOpacity(hue(palette, kind), 0.2), palette.color(QPalette::Window));
}

QColor lineText(const QPalette& palette, DiffLineKind kind) {
    return readableOn(hue(palette, kind), lineBackground(palette, kind));
}

QColor rowLabel(const QPalette& palette, DiffLineKind kind) {
    return readableOn(hue(palette, kind), sectionBackground(palette));
}

QColor rowField(const QPalette& palette, DiffLineKind kind) {
    // The field of a title row sits inside a section, so its tint is composited onto the section's
    // background rather than onto the window.
    return composited(withOpacity(hue(palette, kind), 0.1), sectionBackground(palette));
}

} // namespace DiffColors
