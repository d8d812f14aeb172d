#pragma once

#include "logic/history/LineDiff.h"
#include "ui/kit/SlicedTextEdit.h"

// The lines of a comparison, written a slice at a time: unchanged lines plain, removed lines red and
// struck through on a light red band, added lines green on a light green band, in the palette's shades.
// A screen reader reads it with each change told (DiffTextAccessible), where the eye has the colours.
class DiffTextEdit : public SlicedTextEdit {
    Q_OBJECT

public:
    explicit DiffTextEdit(QList<DiffLine> lines, QWidget* parent = nullptr);

    const QList<DiffLine>& lines() const { return m_lines; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void writeDocument();

    QList<DiffLine> m_lines;
};
