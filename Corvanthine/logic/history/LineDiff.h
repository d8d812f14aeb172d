#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The line-by-line comparison of a stored version of a prompt (the old side) with the current
// prompt (the new side): which lines are unchanged, removed or added, in reading order.

enum class DiffLineKind { Unchanged, Removed, Added };

// One line of the merged comparison, without its line break.
struct DiffLine {
    DiffLineKind kind = DiffLineKind::Unchanged;
    QString text;

    friend bool operator==(const DiffLine&, const DiffLine&) = default;
};

// One step of an edit script: delete old line `index`, or insert new line `index` (0-based).
struct EditStep {
    enum class Kind { Delete, Insert };
    Kind kind = Kind::Delete;
    qsizetype index = 0;

    friend bool operator==(const EditStep&, const EditStep&) = default;
};

// The four texts of the comparison of a version with the current prompt.
struct DiffContent {
    QString oldTitle;
    QString newTitle;
    QString oldBody;
    QString newBody;

    bool titlesEqual() const;
    bool bodiesEqual() const;
};

namespace LineDiff {

// Cuts a text into lines at every line feed, line tabulation, form feed, carriage return, U+0085,
// U+2028 and U+2029. Each such character ends one line, so "\r\n" leaves an empty line between its
// two halves, an empty text is one empty line and a text ending in a break has a last, empty line.
QStringList splitLines(const QString& text);

// A shortest edit script from the old lines to the new ones, in edit-path order: block after block,
// each changed block's deletions before its insertions. Lines compare by sameText(). Only for
// thousands of lines with thousands of differences may the script be a few steps longer than the
// shortest (the diff library then works in rounds); it stays a correct script.
QList<EditStep> editScript(const QStringList& oldLines, const QStringList& newLines);

// Walks an edit script in its order, emitting unchanged old lines up to each step. Unchanged lines
// are always taken from the old list.
QList<DiffLine> merge(const QStringList& oldLines, const QStringList& newLines, const QList<EditStep>& script);

// The merged comparison of two texts, never empty (an empty text still counts as one empty line).
QList<DiffLine> attributedLineDiff(const QString& oldText, const QString& newText);

// The merged lines as one text: each line followed by one line feed, the last one included.
QString mergedText(const QList<DiffLine>& lines);

} // namespace LineDiff
