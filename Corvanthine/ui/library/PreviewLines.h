#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLine>

class QTextLayout;

// Lays out at most `lineCount` lines of the layout's text, wrapped at word boundaries (or anywhere,
// for a word longer than the line) to `width`: the way the cards of both lists wrap a preview.
QList<QTextLine> wrapLines(QTextLayout& layout, qreal width, int lineCount);

// The first lines of a prompt's body as a card of the prompt list shows them: wrapped at word
// boundaries (or anywhere, for a word longer than the line) to `width`, at most `lineCount` lines,
// the last one cut short with an ellipsis when more text follows.
QStringList previewLines(const QString& body, const QFont& font, int width, int lineCount);

// The same, laying out only the first `length` characters. `complete` tells whether the lines are
// surely those of the whole body: the body ends within them, or they end far enough before the cut
// that the text beyond cannot change how they wrap.
QStringList previewLinesOfStart(const QString& body, const QFont& font, int width, int lineCount, qsizetype length,
                                bool* complete = nullptr);
