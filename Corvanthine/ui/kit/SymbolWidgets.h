#pragma once

#include "ui/kit/SemanticStyle.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QWidget>
#include <optional>

// A symbol with an optional text beside it, in a text style and a tone of the palette; drawn by
// SymbolLabel and SymbolButton, so both follow the window's appearance as it changes.
struct SymbolContent {
    QString symbol; // a SymbolImage name; empty for none
    QString text;
    TextStyle style = TextStyle::Body;
    QFont::Weight weight = QFont::Normal;
    Tone tone = Tone::Primary;
    int spacing = 4;
};

class SymbolLabel : public QWidget {
    Q_OBJECT

public:
    explicit SymbolLabel(const SymbolContent& content, QWidget* parent = nullptr);

    const SymbolContent& content() const { return m_content; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolContent m_content;
};

// A plain button: its label and nothing else, or the label on a softly tinted rounded rectangle.
// It takes the focus from the keyboard only, as such buttons never take it from a click.
class SymbolButton : public QAbstractButton {
public:
    struct Capsule {
        Tone tone = Tone::Secondary;
        qreal opacity = 0.1;
        qreal radius = 6;
        QMargins padding{8, 4, 8, 4};
    };

    explicit SymbolButton(const SymbolContent& content, QWidget* parent = nullptr);

    void setContent(const SymbolContent& content);
    const SymbolContent& content() const { return m_content; }
    void setCapsule(const Capsule& capsule);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SymbolContent m_content;
    std::optional<Capsule> m_capsule;
};

// A standard push button with a symbol before its text, drawn in the button's text colour.
class SymbolPushButton : public QPushButton {
public:
    SymbolPushButton(const QString& symbol, const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int symbolSize = 14;
    QString m_symbol;
};
