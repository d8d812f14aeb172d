#pragma once

#include "LineDiff.h"

#include <QWidget>

class QTextEdit;

// The body of a version against the current body, line by line: unchanged lines plain, removed
// lines red and struck through on a light red band, added lines green on a light green band. The
// text is read-only and selectable, and the view is as tall as the text (its container scrolls).
class TextDiffView : public QWidget {
    Q_OBJECT

public:
    TextDiffView(const QString& oldText, const QString& newText, QWidget* parent = nullptr);

    const QList<DiffLine>& lines() const { return m_lines; }
    QTextEdit* textEdit() const { return m_text; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildDocument();

    QList<DiffLine> m_lines;
    QTextEdit* m_text = nullptr;
};
