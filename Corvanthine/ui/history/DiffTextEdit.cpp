/*
 * Writes a comparison's lines into SlicedTextEdit. The removed and added looks are built once per
 * palette, and every line is styled from its kind. The whole document is written again on each
 * palette change, so the bands and text colours follow light and dark palettes.
 */
#include "ui/history/DiffTextEdit.h"

#include "ui/history/DiffColors.h"
#include "ui/history/DiffTextAccessible.h"

#include <QEvent>

DiffTextEdit::DiffTextEdit(QList<DiffLine> lines, QWidget* parent)
    : SlicedTextEdit(parent)
    , m_lines(std::move(lines)) {
    // Each new edit installs the factory again before anything is written, so a screen reader
    // reaching this edit gets a DiffTextAccessible.
    DiffTextAccessible::install();
    writeDocument();
}

void DiffTextEdit::changeEvent(QEvent* event) {
    SlicedTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        writeDocument();
}

void DiffTextEdit::writeDocument() {
    const QPalette& colors = palette();
    SlicedTextEdit::Line removed, added;
    removed.block.setBackground(DiffColors::lineBackground(colors, DiffLineKind::Removed));
    removed.look.setForeground(DiffColors::lineText(colors, DiffLineKind::Removed));
    removed.look.setFontStrikeOut(true);
    added.block.setBackground(DiffColors::lineBackground(colors, DiffLineKind::Added));
    added.look.setForeground(DiffColors::lineText(colors, DiffLineKind::Added));

    // Every line ends in a line feed, the last one included: one empty line closes the text.
    writeLines(m_lines.size() + 1, [this, removed, added](qsizetype index) {
        if (index == m_lines.size())
            return SlicedTextEdit::Line{};
        const DiffLine& line = m_lines.at(index);
        // An unchanged line gets a default Line: no band, no colour, no strike-through.
        SlicedTextEdit::Line written = line.kind == DiffLineKind::Removed ? removed
                                       : line.kind == DiffLineKind::Added ? added
                                                                          : SlicedTextEdit::Line{};
        written.text = line.text;
        return written;
    });
}
