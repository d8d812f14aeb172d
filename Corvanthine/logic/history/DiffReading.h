#pragma once

#include "logic/history/LineDiff.h"

#include <QList>
#include <QString>

// A line comparison as a screen reader reads it: the lines in their order, each followed by a line feed
// as they are shown (LineDiff::mergedText), a removed line read after "Removed: " and an added one after
// "Added: ", the words of the comparison's legend. A position in the shown text and an offset in the
// read text map to each other; an offset within a line's telling words maps to the start of its line.
class DiffReading {
public:
    explicit DiffReading(const QList<DiffLine>& lines);

    const QString& text() const { return m_text; }
    // Both clamp to their text.
    qsizetype readOffset(qsizetype shownPosition) const;
    qsizetype shownPosition(qsizetype readOffset) const;

private:
    QString m_text;
    qsizetype m_shownSize = 0;
    // Per line: where it starts in the shown text, where its telling words start in the read text, and
    // how long those are.
    QList<qsizetype> m_shownStarts;
    QList<qsizetype> m_readStarts;
    QList<qsizetype> m_toldLengths;
};
