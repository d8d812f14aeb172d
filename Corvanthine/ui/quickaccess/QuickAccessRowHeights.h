#pragma once

#include "logic/store/RecordPointers.h"
#include "ui/quickaccess/QuickAccessBodyLines.h"
#include "ui/quickaccess/QuickAccessRowMetrics.h"

#include <array>
#include <memory>
#include <vector>

// The heights of the prompts' rows in the quick-access list. A row is as tall as its body's lines and
// its tags make it; both are found once per prompt of the library and kept, by the prompt's
// position in the library's prompt order, from keystroke to keystroke and from one opening of the
// panel to the next, so a search that shows many rows measures none of them again. The line counts
// are kept for the two text widths used last (the list's, with and without its scroll bar) in the
// fonts set last; a change of the records (a new generation of the library) starts over.
class QuickAccessRowHeights {
public:
    QuickAccessRowHeights();
    ~QuickAccessRowHeights();

    // The list's font, which the rows' fonts and sizes are made from (see QuickAccessRowMetrics).
    void setFont(const QFont& base);
    const QuickAccessRowMetrics& metrics() const { return m_metrics; }
    const QuickAccessBodyLines& bodyLines() const { return *m_bodyLines; }

    // Starts a pass over rows of the library as it is in this generation (of this many prompts),
    // in rows whose text has this width.
    void beginPass(quint64 generation, qsizetype promptCount, int textWidth);
    // The height of the row of the prompt at this position is known without measuring.
    bool isKnown(qsizetype position) const {
        const Shape& shape = m_shapes[size_t(position)];
        return shape.bodyLines[m_slot] >= 0 && shape.hasTags >= 0;
    }
    // The height of the row of `prompt`, found at `position` of the library, in this pass.
    int promptRowHeight(const Prompt& prompt, qsizetype position) {
        Shape& shape = m_shapes[size_t(position)];
        if (shape.bodyLines[m_slot] < 0 || shape.hasTags < 0)
            measure(shape, prompt);
        return m_rowHeights[size_t(shape.bodyLines[m_slot])][size_t(shape.hasTags)];
    }

private:
    // What a row's height is made of, as far as it is known (-1 where not).
    struct Shape {
        std::array<qint8, 2> bodyLines{-1, -1}; // for each of the two widths
        qint8 hasTags = -1;
    };
    void measure(Shape& shape, const Prompt& prompt) const;

    QuickAccessRowMetrics m_metrics;
    std::unique_ptr<QuickAccessBodyLines> m_bodyLines;
    // By body lines and tags (none or some).
    std::array<std::array<int, 2>, QuickAccessRowMetrics::maximumBodyLines + 1> m_rowHeights{};
    quint64 m_generation = 0;
    std::vector<Shape> m_shapes;
    std::array<int, 2> m_widths{-1, -1};
    size_t m_slot = 0; // of the pass's width
};
