#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringView>
#include <vector>

class PackedText;

// How many lines a prompt's body fills in a quick-access row: none when it is empty, two (all a row
// shows) when it is long or holds a line break, else one when its text, laid out in the body font,
// is no wider than the row's text width, and two when it is wider. Most bodies are measured without
// laying them out: for text of Latin letters, signs and blanks, the advances of the characters and
// the adjustment of each neighbouring pair, each measured once, add up to the width of the text
// laid out but for a fraction of a pixel; only a body that comes out within a few pixels of the
// width, or one with other characters, is laid out.
class QuickAccessBodyLines {
public:
    explicit QuickAccessBodyLines(const QFont& font);

    int count(QStringView body, int width) const;
    // The same for a body as the record keeps it: a long one is known by its size, unread.
    int count(const PackedText& body, int width) const;

private:
    static constexpr int unknown = -1;
    // The characters measured one by one: printable ASCII, and Latin-1's letters and signs.
    static int simpleIndex(char16_t c);
    static constexpr int simpleCount = 95 + 95;

    // A body longer than this (in UTF-16 units) fills both lines whatever it holds.
    qsizetype longestMeasured(int width) const;
    bool widerThan(QStringView body, int width) const;
    qreal advance(int index, QChar c) const;
    qreal pairAdjustment(int first, QChar a, int second, QChar b) const;

    QFont m_font;
    QFontMetrics m_metrics;
    QFontMetricsF m_exactMetrics;
    bool m_measuredByCharacter;               // false for a font whose spacing is not its glyphs' own
    mutable std::vector<float> m_advances;    // by simple index; NaN until measured
    mutable std::vector<float> m_adjustments; // by pair of simple indexes; NaN until measured
};
