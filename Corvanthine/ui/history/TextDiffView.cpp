/*
 * Wraps a DiffTextEdit in a rounded field in the window's colour and passes its completed() signal
 * on. The lines come either ready-made or from LineDiff::attributedLineDiff, run when the view is
 * built.
 */
#include "ui/history/TextDiffView.h"

#include "ui/history/DiffTextEdit.h"
#include "ui/kit/Card.h"
#include "ui/kit/SemanticStyle.h"

#include <QVBoxLayout>

TextDiffView::TextDiffView(const QString& oldText, const QString& newText, QWidget* parent)
    : TextDiffView(LineDiff::attributedLineDiff(oldText, newText), parent) {}

TextDiffView::TextDiffView(QList<DiffLine> lines, QWidget* parent)
    : QWidget(parent) {
    auto* field =
        new Card(Card::filled([](const QPalette& palette) { return palette.color(QPalette::Window); }, 6), this);
    // The lines are moved into the edit, which keeps them; lines() reads them from there.
    m_text = new DiffTextEdit(std::move(lines), field);
    m_text->setObjectName(QStringLiteral("diffText"));
    m_text->setAccessibleName(QStringLiteral("Body Changes"));
    m_text->setFont(textStyleFont(font(), TextStyle::Body));
    // Passes the edit's completed() on as this view's own, so callers never need the edit.
    connect(m_text, &SlicedTextEdit::completed, this, &TextDiffView::completed);
    auto* fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(12, 12, 12, 12);
    fieldLayout->addWidget(m_text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(field);
}

const QList<DiffLine>& TextDiffView::lines() const {
    return m_text->lines();
}

QTextEdit* TextDiffView::textEdit() const {
    return m_text;
}

bool TextDiffView::isComplete() const {
    return m_text->isComplete();
}
