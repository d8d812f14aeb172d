#pragma once

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <optional>

class QPainter;

// One line of a card's text, laid out once and drawn as often as the card is, to the same pixels as
// QPainter::drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text) in the font it
// was made with. A text with tabs or line breaks, which that call treats in ways of its own, is laid
// out on every draw instead.
class PromptRowTextLine {
public:
    PromptRowTextLine() = default;
    PromptRowTextLine(const QString& text, const QFont& font);

    const QString& text() const { return m_text; }
    // With the painter's font set to the line's font.
    void draw(QPainter& painter, const QRectF& box) const;

private:
    QString m_text;
    std::optional<QStaticText> m_laidOut;
    qreal m_height = 0; // of the line box: the font's ascent and descent
};
