/*
 * Builds a line comparison's read text line by line, and keeps three lists per line so that
 * positions convert between the shown and the read text. Each conversion finds its line by a
 * binary search over that line's starts. Both texts give each line its words plus one line feed;
 * only the read text also puts the telling words in front of changed lines.
 */
#include "logic/history/DiffReading.h"

#include <algorithm>

namespace {

QString toldAs(DiffLineKind kind) {
    switch (kind) {
    case DiffLineKind::Removed:
        return QStringLiteral("Removed: ");
    case DiffLineKind::Added:
        return QStringLiteral("Added: ");
    case DiffLineKind::Unchanged:
        break;
    }
    return {};
}

// The index of the last start at or before `at` (the first when `at` lies before every start).
qsizetype lineHolding(const QList<qsizetype>& starts, qsizetype at) {
    const auto after = std::upper_bound(starts.cbegin(), starts.cend(), at);
    return std::max<qsizetype>(0, after - starts.cbegin() - 1);
}

} // namespace

DiffReading::DiffReading(const QList<DiffLine>& lines) {
    m_shownStarts.reserve(lines.size());
    m_readStarts.reserve(lines.size());
    m_toldLengths.reserve(lines.size());
    for (const DiffLine& line : lines) {
        const QString told = toldAs(line.kind);
        m_shownStarts.append(m_shownSize);
        m_readStarts.append(m_text.size());
        m_toldLengths.append(told.size());
        m_text += told + line.text + QLatin1Char('\n');
        m_shownSize += line.text.size() + 1;
    }
}

qsizetype DiffReading::readOffset(qsizetype shownPosition) const {
    if (m_shownStarts.isEmpty())
        return 0;
    shownPosition = std::clamp<qsizetype>(shownPosition, 0, m_shownSize);
    const qsizetype line = lineHolding(m_shownStarts, shownPosition);
    // Example: a line shown from 4, whose telling words start at read offset 10 and are "Added: "
    // (7 units), maps shown position 6 to 10 + 7 + 6 - 4 = 19.
    return m_readStarts.at(line) + m_toldLengths.at(line) + shownPosition - m_shownStarts.at(line);
}

qsizetype DiffReading::shownPosition(qsizetype readOffset) const {
    if (m_readStarts.isEmpty())
        return 0;
    readOffset = std::clamp<qsizetype>(readOffset, 0, m_text.size());
    const qsizetype line = lineHolding(m_readStarts, readOffset);
    // An offset inside the telling words would give a negative count, so it is raised to 0, which
    // is the start of the line's own words.
    const qsizetype intoWords = std::max<qsizetype>(0, readOffset - m_readStarts.at(line) - m_toldLengths.at(line));
    return m_shownStarts.at(line) + intoWords;
}
