/*
 * Caches the layout of one line as a QStaticText prepared for the given font, and draws it at the
 * box's left, centred vertically. Texts with control characters or line or paragraph separators
 * keep no cached layout and are drawn with drawText each time.
 */
#include "PromptRowTextLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace {

// True when no character below 0x20 appears and no Unicode line or paragraph separator does; an
// empty text also passes.
bool drawsAlike(const QString& text) {
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

} // namespace

PromptRowTextLine::PromptRowTextLine(const QString& text, const QFont& font)
    : m_text(text) {
    const QFontMetricsF metrics(font);
    // Used for centring in draw; for example, ascent 11 plus descent 3 gives 14, which places the
    // text's top 3 px below the top of a 20 px box.
    m_height = metrics.ascent() + metrics.descent();
    if (!drawsAlike(text))
        return;
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
    laidOut.prepare(QTransform(), font);
    m_laidOut = std::move(laidOut);
}

void PromptRowTextLine::draw(QPainter& painter, const QRectF& box) const {
    if (!m_laidOut) {
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, m_text);
        return;
    }
    // Centred in the box as drawText centres its one line.
    painter.drawStaticText(QPointF(box.left(), box.top() + (box.height() - m_height) / 2), *m_laidOut);
}
