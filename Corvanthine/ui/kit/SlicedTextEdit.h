#pragma once

#include "ui/kit/Card.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>

// A read-only, selectable text exactly as tall as its text at its width: it never scrolls itself, the
// pane around it does. Its lines are written into it a slice at a time on the event loop, the first
// lines at once, so no slice holds the loop longer than sliceNanoseconds however long the text is.
class SlicedTextEdit : public QTextEdit {
    Q_OBJECT

public:
    static constexpr qint64 sliceNanoseconds = 8'000'000;
    // Written at once, before any slice: a screenful and more.
    static constexpr qsizetype firstLines = 200;

    // One line as it is written: its text (without the line feed), the format of its block and of its text.
    struct Line {
        QStringView text;
        QTextBlockFormat block;
        QTextCharFormat look;
    };
    // Gives line `index`; called while the line is written, so the text it points to only has to last until then.
    using LineSource = std::function<Line(qsizetype index)>;

    explicit SlicedTextEdit(QWidget* parent = nullptr);

    // Drops what is written and writes `count` lines from `source` in its place.
    void writeLines(qsizetype count, LineSource source);
    // Every line is in the text.
    bool isComplete() const { return m_written == m_count; }

    // Drops what is written and writes a plain text in its place, its lines in the default formats.
    void writePlainText(const QString& text);

    // Draws the text in a colour derived from the palette of the widget it lies on, as it changes.
    void setTextColor(PaletteColor color);

Q_SIGNALS:
    // The last slice has been written.
    void completed();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void applyTextColor();
    void fitHeight();
    void write(qsizetype count);
    void writeSlice();
    void scheduleSlice();

    LineSource m_source;
    qsizetype m_count = 0;
    qsizetype m_written = 0;
    quint64 m_build = 0; // counts the writings, so a slice of an earlier one stops
    qsizetype m_sliceLines = firstLines;
    PaletteColor m_textColor;
    bool m_applyingColor = false;
};
