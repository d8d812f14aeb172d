/*
 * Works out prompt row heights from cached facts instead of painting. For each prompt position it
 * keeps a Shape, which holds whether the prompt has tags and its body line counts for two text
 * widths; -1 marks a value not yet measured. setLibrary drops every Shape when the library's
 * generation or size changes. setFont clears only the line counts, and slotOf picks or recycles
 * the width slot before promptRowHeight reads it.
 */
#include "QuickAccessRowHeights.h"

#include "core/Prompt.h"

#include <QApplication>

// Starts from the application's font; the line counter is built for the body font of those
// metrics.
QuickAccessRowHeights::QuickAccessRowHeights()
    : m_metrics(QuickAccessRowMetrics::of(QApplication::font()))
    , m_bodyLines(std::make_unique<QuickAccessBodyLines>(m_metrics.body)) {}

QuickAccessRowHeights::~QuickAccessRowHeights() = default;

void QuickAccessRowHeights::setFont(const QFont& base) {
    // An unchanged font keeps every cached count.
    if (base == m_metrics.base)
        return;
    m_metrics = QuickAccessRowMetrics::of(base);
    m_bodyLines = std::make_unique<QuickAccessBodyLines>(m_metrics.body);
    // Whether a row has tags holds in any font; its body's lines are measured again.
    for (Shape& shape : m_shapes)
        shape.bodyLines = {-1, -1};
}

// The generation and the count together identify the library. Any change replaces every Shape with
// promptCount fresh ones.
void QuickAccessRowHeights::setLibrary(quint64 generation, qsizetype promptCount) {
    if (generation == m_generation && promptCount == m_shapes.size())
        return;
    m_generation = generation;
    m_shapes = QList<Shape>(promptCount);
}

// Two width slots, most recent first. For example, with widths {400, 500} and slot 0 last used,
// asking for 500 returns slot 1 and makes it the latest. Asking for 600 after that recycles slot
// 0: it takes the width 600, and every prompt's count for that slot is reset.
int QuickAccessRowHeights::slotOf(int textWidth) {
    if (m_widths[m_lastSlot] == textWidth)
        return m_lastSlot;
    const int other = 1 - m_lastSlot;
    if (m_widths[other] != textWidth) {
        // The width used least lately gives way.
        m_widths[other] = textWidth;
        for (Shape& shape : m_shapes)
            shape.bodyLines[size_t(other)] = -1;
    }
    m_lastSlot = other;
    return other;
}

int QuickAccessRowHeights::promptRowHeight(const Prompt& prompt, qsizetype position, int textWidth) {
    // A position outside the cache is measured every time and nothing is stored.
    if (position < 0 || position >= m_shapes.size())
        return m_metrics.promptRowHeight(m_bodyLines->count(prompt.bodyBytes(), textWidth), !prompt.tags().isEmpty());
    Shape& shape = m_shapes[position];
    qint8& lines = shape.bodyLines[size_t(slotOf(textWidth))];
    if (lines < 0)
        lines = qint8(m_bodyLines->count(prompt.bodyBytes(), textWidth));
    // A -1 here means the tags were never checked; once checked, the answer is kept until
    // setLibrary replaces the Shapes.
    if (shape.hasTags < 0)
        shape.hasTags = prompt.tags().isEmpty() ? 0 : 1;
    return m_metrics.promptRowHeight(lines, shape.hasTags);
}
