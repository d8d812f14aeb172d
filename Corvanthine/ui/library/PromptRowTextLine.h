#pragma once

#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <memory>
#include <optional>

class QPainter;

// One line of a card's text, drawn to the same pixels as
// QPainter::drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text) in the font it
// was made with. The first draw is that call; from the second on, the line is drawn from a layout
// kept with it (and with its copies), so a card redrawn on every keystroke lays nothing out again
// while a card drawn once costs no more than before. A text with tabs or line breaks, which that
// call treats in ways of its own, is always drawn by it.
class PromptRowTextLine {
public:
    PromptRowTextLine() = default;
    PromptRowTextLine(const QString& text, const QFont& font);

    const QString& text() const { return m_text; }
    // With the painter's font set to the line's font.
    void draw(QPainter& painter, const QRectF& box) const;

private:
    struct Layout {
        bool drawn = false;
        std::optional<QStaticText> text;
        qreal height = 0; // of the line box: its ascent and descent
    };

    QString m_text;
    QFont m_font;
    std::shared_ptr<Layout> m_layout; // none for a line always drawn by drawText
};
