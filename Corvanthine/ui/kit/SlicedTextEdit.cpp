#include "ui/kit/SlicedTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtMath>

SlicedTextEdit::SlicedTextEdit(QWidget* parent)
    : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    // Read-only: keeping the writing for an undo would only cost.
    document()->setUndoRedoEnabled(false);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
}

void SlicedTextEdit::writePlainText(const QString& text) {
    // Where each line starts, so a line is found at once however far into the text it lies.
    QList<qsizetype> starts{0};
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), at + 1))
        starts.append(at + 1);
    const qsizetype count = starts.size();
    writeLines(count, [text, starts = std::move(starts)](qsizetype index) {
        const qsizetype start = starts.at(index);
        const qsizetype end = index + 1 < starts.size() ? starts.at(index + 1) - 1 : text.size();
        return Line{QStringView(text).sliced(start, end - start), {}, {}};
    });
}

void SlicedTextEdit::writeLines(qsizetype count, LineSource source) {
    ++m_build;
    m_source = std::move(source);
    m_count = count;
    m_written = 0;
    m_sliceLines = firstLines;
    document()->clear();
    write(firstLines);
    // The caret waits at the start, where a screen reader begins to read the text; the slices to come
    // are written after it.
    setTextCursor(QTextCursor(document()));
    if (!isComplete())
        scheduleSlice();
}

void SlicedTextEdit::scheduleSlice() {
    QTimer::singleShot(0, this, [this, build = m_build] {
        if (build == m_build)
            writeSlice();
    });
}

void SlicedTextEdit::writeSlice() {
    // Laying the new lines out costs more than writing them, and it happens as the writing ends:
    // each slice writes as many lines as the last one managed in its time, laid out included.
    QElapsedTimer clock;
    clock.start();
    write(m_sliceLines);
    const qint64 elapsed = std::max<qint64>(clock.nsecsElapsed(), 1);
    m_sliceLines = std::clamp<qsizetype>(
        qsizetype(double(m_sliceLines) * double(sliceNanoseconds) * 0.75 / double(elapsed)), 16, 4096);
    if (!isComplete())
        scheduleSlice();
}

void SlicedTextEdit::write(qsizetype count) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const qsizetype end = std::min(m_written + count, m_count);
    for (; m_written < end; ++m_written) {
        const Line line = m_source(m_written);
        if (m_written == 0) {
            cursor.setBlockFormat(line.block);
            cursor.setBlockCharFormat(line.look);
        } else {
            cursor.insertBlock(line.block, line.look);
        }
        if (!line.text.isEmpty())
            cursor.insertText(line.text.toString(), line.look);
    }
    cursor.endEditBlock();
    if (isComplete()) {
        m_source = nullptr; // lets go of the text it holds
        Q_EMIT completed();
    }
}

void SlicedTextEdit::setTextColor(PaletteColor color) {
    m_textColor = std::move(color);
    applyTextColor();
}

void SlicedTextEdit::applyTextColor() {
    // The colour is derived from the palette of the surface below, not from this text's own palette,
    // which holds the derived colour already.
    if (!m_textColor || m_applyingColor)
        return;
    const QColor color = m_textColor(parentWidget() ? parentWidget()->palette() : palette());
    if (palette().color(QPalette::Text) == color)
        return;
    m_applyingColor = true;
    QPalette own = palette();
    own.setColor(QPalette::Text, color);
    setPalette(own);
    m_applyingColor = false;
}

void SlicedTextEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyTextColor();
}

void SlicedTextEdit::fitHeight() {
    const int height = qCeil(document()->size().height());
    if (height != this->height())
        setFixedHeight(height);
}

void SlicedTextEdit::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void SlicedTextEdit::wheelEvent(QWheelEvent* event) {
    // Nothing to scroll here: the wheel scrolls the pane around the text.
    QWidget::wheelEvent(event);
}
