/*
 * Wraps the token text view in a padded field that paints its own rounded background and outline
 * and lays a hint label over the body while it is empty. Text changes from the view pass through
 * this widget's plainTextChanged only after the hint's visibility is updated. Pointer enter and
 * leave only flip the hover flag and repaint, which switches the outline's opacity.
 */
#include "ui/editor/PromptTextEditor.h"

#include "ui/editor/TokenTextView.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/TonedWidgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int textPadding = 12;
// The body's text starts 12 (layout margin) + 8 (the view's document margin) = 20 pixels in, so
// the hint is placed where the first character would stand.
constexpr int placeholderPadding = 20;
constexpr int placeholderLeadingExtra = 4;

} // namespace

PromptTextEditor::PromptTextEditor(QWidget* parent)
    : QWidget(parent) {
    m_textView = new TokenTextView(this);
    m_textView->setObjectName(QStringLiteral("bodyEditor"));
    m_textView->setAccessibleName(tr("Prompt"));
    // The hint is updated before the signal goes out, so anything reacting to the change already
    // sees it shown or hidden to match.
    connect(m_textView, &TokenTextView::plainTextChanged, this, [this](const QString& text) {
        refreshPlaceholder();
        Q_EMIT plainTextChanged(text);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(textPadding, textPadding, textPadding, textPadding);
    layout->addWidget(m_textView);

    m_placeholder = new TonedLabel(QStringLiteral("Write your prompt\u2026"), TextStyle::Body, QFont::Normal,
                                   Tone::Secondary, this);
    m_placeholder->setObjectName(QStringLiteral("bodyPlaceholder"));
    m_placeholder->setFont(m_textView->font());
    // Clicks pass through the hint to the text view underneath, so clicking the empty field still
    // places the caret.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->move(placeholderPadding + placeholderLeadingExtra, placeholderPadding);
    m_placeholder->adjustSize();
    // The text view was added first, so without raising it the hint would sit below it among the
    // siblings and stay hidden.
    m_placeholder->raise();
    refreshPlaceholder();
}

QString PromptTextEditor::plainText() const {
    return m_textView->plainText();
}

void PromptTextEditor::setPlainText(const QString& text) {
    // The view's setPlainText does not emit plainTextChanged, so the hint is refreshed here
    // directly.
    m_textView->setPlainText(text);
    refreshPlaceholder();
}

void PromptTextEditor::refreshPlaceholder() {
    m_placeholder->setVisible(m_textView->plainText().isEmpty());
}

void PromptTextEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in, so the one-pixel outline falls on whole pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.strokePath(shape, QPen(withOpacity(toneColor(palette(), Tone::Primary), outlineOpacity()), 1));
}

void PromptTextEditor::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    m_hovered = true;
    // Repaints so the outline picks up the stronger opacity from outlineOpacity().
    update();
}

void PromptTextEditor::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}
