#pragma once

#include "LineDiff.h"

#include <QWidget>

class QTextEdit;

// The body of a version against the current body, line by line: unchanged lines plain, removed
// lines red and struck through on a light red band, added lines green on a light green band. The
// text is read-only and selectable, and the view is as tall as the text (its container scrolls).
// A long comparison is written into the text a slice at a time on the event loop, the first lines
// at once, so no slice holds the loop longer than sliceNanoseconds.
class TextDiffView : public QWidget {
    Q_OBJECT

public:
    static constexpr qint64 sliceNanoseconds = 8'000'000;
    // Written at once, before any slice: a screenful and more.
    static constexpr qsizetype firstLines = 200;

    // Compares the texts at once.
    TextDiffView(const QString& oldText, const QString& newText, QWidget* parent = nullptr);
    // Shows a comparison worked out already (LineDiff::attributedLineDiff).
    explicit TextDiffView(QList<DiffLine> lines, QWidget* parent = nullptr);

    const QList<DiffLine>& lines() const { return m_lines; }
    QTextEdit* textEdit() const { return m_text; }
    // Every line is in the text.
    bool isComplete() const { return m_written > m_lines.size(); }

Q_SIGNALS:
    // The last slice has been written.
    void completed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildDocument();
    void writeLines(qsizetype count, qint64 nanoseconds);
    void writeSlice();

    QList<DiffLine> m_lines;
    QTextEdit* m_text = nullptr;
    // How many lines are written; one more once the closing line feed is too.
    qsizetype m_written = 0;
    quint64 m_build = 0; // counts the builds, so a slice of an earlier one stops
    qsizetype m_sliceLines = firstLines;
};
