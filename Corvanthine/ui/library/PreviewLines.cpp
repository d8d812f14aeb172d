#include "ui/library/PreviewLines.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>

namespace {

// A preview never shows more than a few lines, so only the start of a long body is laid out.
constexpr qsizetype previewCharacters = 600;
// Lines laid out from a cut start end this many characters before the cut at least, so the text
// beyond could not have wrapped them differently.
constexpr qsizetype cutMargin = 32;

} // namespace

QList<QTextLine> wrapLines(QTextLayout& layout, qreal width, int lineCount) {
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QList<QTextLine> lines;
    while (lines.size() < lineCount) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    return lines;
}

QStringList previewLinesOfStart(const QString& body, const QFont& font, int width, int lineCount, qsizetype length,
                                bool* complete) {
    QString text = body.left(length);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    const QList<QTextLine> lines = wrapLines(layout, width, lineCount);
    const qsizetype end = lines.isEmpty() ? 0 : lines.last().textStart() + lines.last().textLength();
    if (complete)
        *complete = text.size() == body.size() || (lines.size() == lineCount && end + cutMargin <= text.size());
    const QFontMetrics metrics(font);
    QStringList shownLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines.at(i);
        QString shown = text.mid(line.textStart(), line.textLength());
        shown.remove(QChar::LineSeparator);
        const bool more = line.textStart() + line.textLength() < body.size();
        if (i + 1 == lines.size() && more) {
            const QString withEllipsis = shown.trimmed() + QChar(0x2026);
            shown = metrics.horizontalAdvance(withEllipsis) <= width
                        ? withEllipsis
                        : metrics.elidedText(shown + QChar(0x2026), Qt::ElideRight, width);
        }
        shownLines.append(shown);
    }
    return shownLines;
}

QStringList previewLines(const QString& body, const QFont& font, int width, int lineCount) {
    if (body.isEmpty())
        return {};
    // The lines hold about this many characters of average width, and a quarter more: laying out
    // the whole start of a long body costs several times as much, on every card drawn.
    const int average = std::max(1, QFontMetrics(font).averageCharWidth());
    const qsizetype estimate = qsizetype(lineCount) * std::max(width, 1) * 5 / (4 * average) + cutMargin;
    bool complete = false;
    if (estimate < previewCharacters) {
        QStringList lines = previewLinesOfStart(body, font, width, lineCount, estimate, &complete);
        if (complete)
            return lines;
    }
    return previewLinesOfStart(body, font, width, lineCount, previewCharacters);
}
