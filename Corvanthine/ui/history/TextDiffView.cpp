#include "ui/history/TextDiffView.h"

#include "ui/history/DiffColors.h"
#include "ui/kit/SlicedTextEdit.h"
#include "ui/kit/TonedWidgets.h"

#include <QEvent>
#include <QVBoxLayout>

TextDiffView::TextDiffView(const QString& oldText, const QString& newText, QWidget* parent)
    : TextDiffView(LineDiff::attributedLineDiff(oldText, newText), parent) {}

TextDiffView::TextDiffView(QList<DiffLine> lines, QWidget* parent)
    : QWidget(parent)
    , m_lines(std::move(lines)) {
    auto* field =
        new Card(Card::filled([](const QPalette& palette) { return palette.color(QPalette::Window); }, 6), this);
    m_text = new SlicedTextEdit(field);
    m_text->setObjectName(QStringLiteral("diffText"));
    m_text->setFont(textStyleFont(font(), TextStyle::Body));
    connect(m_text, &SlicedTextEdit::completed, this, &TextDiffView::completed);
    auto* fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(12, 12, 12, 12);
    fieldLayout->addWidget(m_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field);
    buildDocument();
}

QTextEdit* TextDiffView::textEdit() const {
    return m_text;
}

bool TextDiffView::isComplete() const {
    return m_text->isComplete();
}

void TextDiffView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        buildDocument();
}

void TextDiffView::buildDocument() {
    const QPalette& colors = palette();
    SlicedTextEdit::Line removed, added;
    removed.block.setBackground(DiffColors::lineBackground(colors, DiffLineKind::Removed));
    removed.look.setForeground(DiffColors::lineText(colors, DiffLineKind::Removed));
    removed.look.setFontStrikeOut(true);
    added.block.setBackground(DiffColors::lineBackground(colors, DiffLineKind::Added));
    added.look.setForeground(DiffColors::lineText(colors, DiffLineKind::Added));

    // Every line ends in a line feed, the last one included: one empty line closes the text.
    m_text->writeLines(m_lines.size() + 1, [this, removed, added](qsizetype index) {
        if (index == m_lines.size())
            return SlicedTextEdit::Line{};
        const DiffLine& line = m_lines.at(index);
        SlicedTextEdit::Line written = line.kind == DiffLineKind::Removed ? removed
                                       : line.kind == DiffLineKind::Added ? added
                                                                          : SlicedTextEdit::Line{};
        written.text = line.text;
        return written;
    });
}
