#include "TextDiffView.h"

#include "library/TonedWidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <limits>

namespace {

// A read-only text box exactly as tall as its text at its width; it never scrolls itself.
class FittingTextEdit : public QTextEdit {
public:
    explicit FittingTextEdit(QWidget* parent)
        : QTextEdit(parent) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        // Read-only: keeping the writing of the comparison for an undo would only cost.
        document()->setUndoRedoEnabled(false);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { fitHeight(); });
    }

    void fitHeight() {
        const int height = qCeil(document()->size().height());
        if (height != this->height())
            setFixedHeight(height);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTextEdit::resizeEvent(event);
        fitHeight();
    }

    void wheelEvent(QWheelEvent* event) override {
        // Nothing to scroll here: the wheel scrolls the pane around the text.
        QWidget::wheelEvent(event);
    }
};

} // namespace

TextDiffView::TextDiffView(const QString& oldText, const QString& newText, QWidget* parent)
    : TextDiffView(LineDiff::attributedLineDiff(oldText, newText), parent) {}

TextDiffView::TextDiffView(QList<DiffLine> lines, QWidget* parent)
    : QWidget(parent)
    , m_lines(std::move(lines)) {
    auto* field = new FilledShape([](const QPalette& palette) { return palette.color(QPalette::Window); }, 6, this);
    m_text = new FittingTextEdit(field);
    m_text->setObjectName(QStringLiteral("diffText"));
    m_text->setFont(textStyleFont(font(), TextStyle::Body));
    auto* fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(12, 12, 12, 12);
    fieldLayout->addWidget(m_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field);
    buildDocument();
}

void TextDiffView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        buildDocument();
}

void TextDiffView::buildDocument() {
    ++m_build;
    m_written = 0;
    m_sliceLines = firstLines;
    m_text->document()->clear();
    writeLines(firstLines, std::numeric_limits<qint64>::max());
    if (!isComplete())
        QTimer::singleShot(0, this, [this, build = m_build] {
            if (build == m_build)
                writeSlice();
        });
}

void TextDiffView::writeSlice() {
    // Laying the new lines out costs more than writing them, and it happens as the writing ends:
    // each slice writes as many lines as the last one managed in its time, laid out included.
    QElapsedTimer clock;
    clock.start();
    writeLines(m_sliceLines, std::numeric_limits<qint64>::max());
    const qint64 elapsed = std::max<qint64>(clock.nsecsElapsed(), 1);
    m_sliceLines = std::clamp<qsizetype>(
        qsizetype(double(m_sliceLines) * double(sliceNanoseconds) * 0.75 / double(elapsed)), 16, 4096);
    if (!isComplete()) {
        QTimer::singleShot(0, this, [this, build = m_build] {
            if (build == m_build)
                writeSlice();
        });
    }
}

void TextDiffView::writeLines(qsizetype count, qint64 nanoseconds) {
    const QPalette& colors = palette();
    const QColor red = systemRed(colors);
    const QColor green = toneColor(colors, Tone::Green);
    QElapsedTimer clock;
    clock.start();

    QTextDocument* document = m_text->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const qsizetype end = std::min(m_written + count, m_lines.size());
    for (; m_written < end; ++m_written) {
        // The clock is read now and then: reading it costs more than writing a line.
        if (m_written % 32 == 0 && clock.nsecsElapsed() >= nanoseconds)
            break;
        const DiffLine& line = m_lines.at(m_written);
        QTextBlockFormat band;
        QTextCharFormat look;
        if (line.kind == DiffLineKind::Removed) {
            band.setBackground(withOpacity(red, 0.2));
            look.setForeground(red);
            look.setFontStrikeOut(true);
        } else if (line.kind == DiffLineKind::Added) {
            band.setBackground(withOpacity(green, 0.2));
            look.setForeground(green);
        }
        if (m_written == 0) {
            cursor.setBlockFormat(band);
            cursor.setBlockCharFormat(look);
        } else {
            cursor.insertBlock(band, look);
        }
        cursor.insertText(line.text, look);
    }
    if (m_written == m_lines.size()) {
        // Every line ends in a line feed, the last one included.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        ++m_written;
    }
    cursor.endEditBlock();
    if (isComplete())
        Q_EMIT completed();
}
