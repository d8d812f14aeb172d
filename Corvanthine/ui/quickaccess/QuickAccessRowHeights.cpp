#include "ui/quickaccess/QuickAccessRowHeights.h"

#include "logic/prompts/Prompt.h"

#include <QApplication>

QuickAccessRowHeights::QuickAccessRowHeights() {
    setFont(QApplication::font());
}

QuickAccessRowHeights::~QuickAccessRowHeights() = default;

void QuickAccessRowHeights::setFont(const QFont& base) {
    // The type scale's sizes come from the application's font, so the fonts are compared, not `base`.
    QuickAccessRowMetrics metrics = QuickAccessRowMetrics::of(base);
    if (m_bodyLines && metrics == m_metrics)
        return;
    m_metrics = std::move(metrics);
    m_bodyLines = std::make_unique<QuickAccessBodyLines>(m_metrics.body);
    for (int lines = 0; lines <= QuickAccessRowMetrics::maximumBodyLines; ++lines) {
        for (const bool hasTags : {false, true})
            m_rowHeights[size_t(lines)][hasTags ? 1 : 0] = m_metrics.promptRowHeight(lines, hasTags);
    }
    // Whether a row has tags holds in any font; its body's lines are measured again.
    for (Shape& shape : m_shapes)
        shape.bodyLines = {-1, -1};
}

void QuickAccessRowHeights::beginPass(quint64 generation, qsizetype promptCount, int textWidth) {
    if (generation != m_generation || size_t(promptCount) != m_shapes.size()) {
        m_generation = generation;
        m_shapes.assign(size_t(promptCount), Shape());
    }
    if (m_widths[m_slot] == textWidth)
        return;
    const size_t other = 1 - m_slot;
    if (m_widths[other] != textWidth) {
        // The width used least lately gives way.
        m_widths[other] = textWidth;
        for (Shape& shape : m_shapes)
            shape.bodyLines[other] = -1;
    }
    m_slot = other;
}

void QuickAccessRowHeights::measure(Shape& shape, const Prompt& prompt) const {
    if (shape.bodyLines[m_slot] < 0)
        shape.bodyLines[m_slot] = qint8(m_bodyLines->count(prompt.bodyBytes(), m_widths[m_slot]));
    if (shape.hasTags < 0)
        shape.hasTags = prompt.tags().isEmpty() ? 0 : 1;
}
