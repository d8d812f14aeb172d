#include "TextDiffView.h"

#include "library/TonedWidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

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
    : QWidget(parent)
    , m_lines(LineDiff::attributedLineDiff(oldText, newText)) {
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
    const QPalette& colors = palette();
    const QColor red = systemRed(colors);
    const QColor green = toneColor(colors, Tone::Green);

    QTextDocument* document = m_text->document();
    document->clear();
    QTextCursor cursor(document);
    bool first = true;
    for (const DiffLine& line : std::as_const(m_lines)) {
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
        if (first) {
            cursor.setBlockFormat(band);
            cursor.setBlockCharFormat(look);
            first = false;
        } else {
            cursor.insertBlock(band, look);
        }
        cursor.insertText(line.text, look);
    }
    // Every line ends in a line feed, the last one included.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}
