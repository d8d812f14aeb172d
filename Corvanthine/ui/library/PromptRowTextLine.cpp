#include "ui/library/PromptRowTextLine.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

bool drawsAlike(const QString& text) {
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// The line's own ascent and descent: fonts that stand in for characters the font lacks may make it
// taller than the font's, so only an ASCII line is known from the font alone.
qreal lineHeight(const QString& text, const QFont& font) {
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        const QFontMetricsF metrics(font);
        return metrics.ascent() + metrics.descent();
    }
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.ascent() + line.descent() : 0;
}

} // namespace

PromptRowTextLine::PromptRowTextLine(const QString& text, const QFont& font)
    : m_text(text)
    , m_font(font) {
    if (drawsAlike(text))
        m_layout = std::make_shared<Layout>();
}

void PromptRowTextLine::draw(QPainter& painter, const QRectF& box) const {
    if (m_layout && !m_layout->text && m_layout->drawn) {
        QStaticText laidOut(m_text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), m_font);
        m_layout->text = std::move(laidOut);
        m_layout->height = lineHeight(m_text, m_font);
    }
    if (!m_layout || !m_layout->text) {
        if (m_layout)
            m_layout->drawn = true;
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, m_text);
        return;
    }
    // Centred in the box as drawText centres its one line.
    painter.drawStaticText(QPointF(box.left(), box.top() + (box.height() - m_layout->height) / 2), *m_layout->text);
}
