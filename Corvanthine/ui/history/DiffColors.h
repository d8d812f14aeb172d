#pragma once

#include "logic/history/LineDiff.h"

#include <QColor>

class QPalette;

// The colours of the comparison of two versions, decided here so that every text of it stays readable:
// removed lines and the old title in red, added lines and the new title in green, each on a tint of its
// own colour, their texts in the same hue made dark (light palettes) or light (dark palettes) enough for a
// contrast of 4.5:1 on what they are drawn on. Backgrounds are opaque: the tint as seen on its surface.
namespace DiffColors {

// The red of removed and the green of added text, as the legend's dots show them.
QColor hue(const QPalette& palette, DiffLineKind kind);
// A rounded section ("Title Changes", "Body Changes") on the window.
QColor sectionBackground(const QPalette& palette);
// A removed or added line of the body, on the body's field (the window's colour).
QColor lineBackground(const QPalette& palette, DiffLineKind kind);
QColor lineText(const QPalette& palette, DiffLineKind kind);
// The "Old" or "New" row of a changed title: its label on the section, its text's field.
QColor rowLabel(const QPalette& palette, DiffLineKind kind);
QColor rowField(const QPalette& palette, DiffLineKind kind);

} // namespace DiffColors
