/*
 * Splits texts into lines, computes an edit script with the dtl library over NFC-composed lines,
 * and walks that script to interleave unchanged, removed and added lines. attributedLineDiff
 * chains these three steps and mergedText joins the result into one shown text. A DiffContent's
 * titles and bodies compare by sameText.
 */
#include "logic/history/LineDiff.h"

#include "logic/history/SameText.h"

#include <QRegularExpression>
#include <dtl/dtl.hpp>
#include <vector>

namespace {

std::vector<QString> canonicalLines(const QStringList& lines) {
    std::vector<QString> result;
    result.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        result.push_back(line.normalized(QString::NormalizationForm_C));
    return result;
}

} // namespace

bool DiffContent::titlesEqual() const {
    return sameText(oldTitle, newTitle);
}

bool DiffContent::bodiesEqual() const {
    return sameText(oldBody, newBody);
}

namespace LineDiff {

QStringList splitLines(const QString& text) {
    // The expression is static, so it is compiled once and shared by every call.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(breaks, Qt::KeepEmptyParts);
}

QList<EditStep> editScript(const QStringList& oldLines, const QStringList& newLines) {
    QList<EditStep> script;
    // When either side is empty, dtl is skipped: every old line is deleted and every new one
    // inserted, deletions first. splitLines never returns an empty list, so only direct callers
    // reach this case.
    if (oldLines.isEmpty() || newLines.isEmpty()) {
        for (qsizetype i = 0; i < oldLines.size(); ++i)
            script.append({EditStep::Kind::Delete, i});
        for (qsizetype j = 0; j < newLines.size(); ++j)
            script.append({EditStep::Kind::Insert, j});
        return script;
    }

    // dtl's deletes-first mode moves each block's deletions ahead of its additions. Comparing the
    // composed forms makes canonically equivalent lines equal.
    dtl::Diff<QString, std::vector<QString>> diff(canonicalLines(oldLines), canonicalLines(newLines), true);
    diff.compose();
    // The indices are counted along the script rather than taken from dtl's own (1-based) ones:
    // those go wrong once a very large comparison makes dtl continue in several rounds.
    qsizetype oldIndex = 0;
    qsizetype newIndex = 0;
    const auto steps = diff.getSes().getSequence();
    // Common lines advance both counters without emitting a step, so each delete or insert index
    // is the line's 0-based position in its own list.
    for (const auto& [line, info] : steps) {
        Q_UNUSED(line)
        if (info.type == dtl::SES_DELETE) {
            script.append({EditStep::Kind::Delete, oldIndex++});
        } else if (info.type == dtl::SES_ADD) {
            script.append({EditStep::Kind::Insert, newIndex++});
        } else {
            ++oldIndex;
            ++newIndex;
        }
    }
    return script;
}

QList<DiffLine> merge(const QStringList& oldLines, const QStringList& newLines, const QList<EditStep>& script) {
    QList<DiffLine> merged;
    // o and n count how many old and new lines have been consumed; unchanged lines advance both,
    // since they stand at matching positions in the two lists.
    qsizetype o = 0;
    qsizetype n = 0;
    for (const EditStep& step : script) {
        if (step.kind == EditStep::Kind::Insert) {
            const qsizetype j = step.index;
            // A step whose index lies outside its list is ignored.
            if (j < 0 || j >= newLines.size())
                continue;
            if (j > n) {
                for (qsizetype k = 0; k < j - n; ++k) {
                    if (o < oldLines.size())
                        merged.append({DiffLineKind::Unchanged, oldLines.at(o++)});
                }
                n = j;
            }
            merged.append({DiffLineKind::Added, newLines.at(j)});
            ++n;
        } else {
            const qsizetype i = step.index;
            if (i < 0 || i >= oldLines.size())
                continue;
            // Before a deletion, the unchanged old lines up to it are emitted; n moves with o
            // because those lines are common to both sides.
            for (; o < i; ++o, ++n)
                merged.append({DiffLineKind::Unchanged, oldLines.at(o)});
            merged.append({DiffLineKind::Removed, oldLines.at(i)});
            ++o;
        }
    }
    // Old lines left after the last step form the unchanged tail.
    for (; o < oldLines.size(); ++o)
        merged.append({DiffLineKind::Unchanged, oldLines.at(o)});
    return merged;
}

QList<DiffLine> attributedLineDiff(const QString& oldText, const QString& newText) {
    const QStringList oldLines = splitLines(oldText);
    const QStringList newLines = splitLines(newText);
    return merge(oldLines, newLines, editScript(oldLines, newLines));
}

QString mergedText(const QList<DiffLine>& lines) {
    QString text;
    for (const DiffLine& line : lines)
        text += line.text + QLatin1Char('\n');
    return text;
}

} // namespace LineDiff
