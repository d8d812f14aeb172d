#pragma once

#include "ui/kit/SemanticStyle.h"

#include <QWidget>

class QLabel;
class TokenTextView;

// The prompt body's editing field: the token text view on the text background in a rounded outline
// that darkens under the pointer, with "Write your prompt…" shown while the body is empty.
class PromptTextEditor : public QWidget {
    Q_OBJECT

public:
    explicit PromptTextEditor(QWidget* parent = nullptr);

    TokenTextView* textView() const { return m_textView; }
    QString plainText() const;
    void setPlainText(const QString& text);

    bool isHovered() const { return m_hovered; }
    // The outline's opacity of the primary colour: stronger under the pointer.
    qreal outlineOpacity() const { return m_hovered ? 0.2 : 0.1; }

    static constexpr qreal cornerRadius = cardCornerRadius;

Q_SIGNALS:
    void plainTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refreshPlaceholder();

    TokenTextView* m_textView = nullptr;
    QLabel* m_placeholder = nullptr;
    bool m_hovered = false;
};
