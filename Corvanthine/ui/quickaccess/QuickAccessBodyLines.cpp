#include "ui/quickaccess/QuickAccessBodyLines.h"

#include "logic/store/PackedText.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// How far the added-up width may lie from the laid-out one: the rounding of glyph positions, and
// ligatures of three letters, which pairs only nearly account for.
qreal tolerance(qreal width) {
    return 2.0 + width / 100.0;
}

// How many UTF-16 units the text of these bytes has: one for every byte that starts a character, and
// one more for a character of four bytes.
qsizetype utf16Length(QByteArrayView bytes) {
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        units += ((byte & 0xC0) != 0x80 ? 1 : 0) + (byte >= 0xF0 ? 1 : 0);
    }
    return units;
}

} // namespace

QuickAccessBodyLines::QuickAccessBodyLines(const QFont& font)
    : m_font(font)
    , m_metrics(font)
    , m_exactMetrics(font)
    , m_measuredByCharacter(font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
                            font.capitalization() == QFont::MixedCase)
    , m_advances(simpleCount, std::numeric_limits<float>::quiet_NaN())
    , m_adjustments(simpleCount * simpleCount, std::numeric_limits<float>::quiet_NaN()) {}

int QuickAccessBodyLines::simpleIndex(char16_t c) {
    if (c >= 0x20 && c < 0x7F)
        return c - 0x20;
    // The soft hyphen shows only where a line breaks.
    if (c >= 0xA0 && c <= 0xFF && c != 0xAD)
        return 95 + (c - 0xA0) - (c > 0xAD ? 1 : 0);
    return unknown;
}

qsizetype QuickAccessBodyLines::longestMeasured(int width) const {
    return 4 * width / qMax(1, m_metrics.averageCharWidth());
}

qreal QuickAccessBodyLines::advance(int index, QChar c) const {
    float& known = m_advances[size_t(index)];
    if (std::isnan(known))
        known = float(m_exactMetrics.horizontalAdvance(c));
    return known;
}

qreal QuickAccessBodyLines::pairAdjustment(int first, QChar a, int second, QChar b) const {
    float& known = m_adjustments[size_t(first) * simpleCount + size_t(second)];
    if (std::isnan(known)) {
        const QChar pair[] = {a, b};
        known = float(m_exactMetrics.horizontalAdvance(QString(pair, 2)) - advance(first, a) - advance(second, b));
    }
    return known;
}

bool QuickAccessBodyLines::widerThan(QStringView body, int width) const {
    if (m_measuredByCharacter && body.size() > 1) {
        qreal sum = 0;
        int previous = unknown;
        bool simple = true;
        for (qsizetype i = 0; i < body.size() && simple; ++i) {
            const QChar c = body[i];
            const int index = simpleIndex(c.unicode());
            simple = index != unknown;
            if (!simple)
                break;
            sum += advance(index, c);
            if (previous != unknown)
                sum += pairAdjustment(previous, body[i - 1], index, c);
            previous = index;
        }
        // The laid-out width is rounded to whole pixels before it is compared.
        if (simple && std::abs(sum - (width + 0.5)) > tolerance(sum))
            return sum > width + 0.5;
    }
    return m_metrics.horizontalAdvance(body.toString()) > width;
}

int QuickAccessBodyLines::count(QStringView body, int width) const {
    if (body.isEmpty())
        return 0;
    if (body.size() > longestMeasured(width) || body.contains(QLatin1Char('\n')))
        return 2;
    return widerThan(body, width) ? 2 : 1;
}

int QuickAccessBodyLines::count(const PackedText& body, int width) const {
    if (body.isEmpty())
        return 0;
    // A text has at least as many bytes as UTF-16 units, and at most three times as many.
    const qsizetype longest = longestMeasured(width);
    if (body.size() > 3 * longest || std::memchr(body.data(), '\n', size_t(body.size())))
        return 2;
    if (body.size() > longest && utf16Length(body.bytes()) > longest)
        return 2;
    return count(body.toText(), width);
}
