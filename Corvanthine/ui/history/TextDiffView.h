#pragma once

#include "logic/history/LineDiff.h"

#include <QWidget>

class DiffTextEdit;
class QTextEdit;

// The body of a version against the current body, line by line: unchanged lines plain, removed
// lines red and struck through on a light red band, added lines green on a light green band. The
// text is read-only and selectable, and the view is as tall as the text (its container scrolls).
// A long comparison is written into the text a slice at a time (SlicedTextEdit).
class TextDiffView : public QWidget {
    Q_OBJECT

public:
    // Compares the texts at once.
    TextDiffView(const QString& oldText, const QString& newText, QWidget* parent = nullptr);
    // Shows a comparison worked out already (LineDiff::attributedLineDiff).
    explicit TextDiffView(QList<DiffLine> lines, QWidget* parent = nullptr);

    const QList<DiffLine>& lines() const;
    QTextEdit* textEdit() const;
    // Every line is in the text.
    bool isComplete() const;

Q_SIGNALS:
    // The last slice has been written.
    void completed();

private:
    DiffTextEdit* m_text = nullptr;
};
