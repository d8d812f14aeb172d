#pragma once

#include "logic/settings/StatusMessage.h"
#include "ui/kit/SemanticStyle.h"

#include <QWidget>
#include <optional>

// A settings section's message row: a symbol and the message, green for success, red for an error,
// wrapped over more lines when it is long. Empty while there is no message; it keeps at least its
// minimum height either way, so the card does not jump when a short message comes or goes.
class StatusMessageRow : public QWidget {
public:
    struct Look {
        QString successSymbol;
        QString errorSymbol;
        TextStyle style = TextStyle::Caption;
        int spacing = 8;
        int minimumHeight = 0;
    };

    explicit StatusMessageRow(const Look& look, QWidget* parent = nullptr);

    const std::optional<StatusMessage>& message() const { return m_message; }
    void setMessage(const std::optional<StatusMessage>& message);
    // The symbol shown now; empty while there is no message.
    QString symbol() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    int symbolSide() const;
    QRect textRect(int width) const;

    Look m_look;
    std::optional<StatusMessage> m_message;
};

// The colours of a message row: the green of success and the red of errors, readable on the palette.
QColor successColor(const QPalette& palette);
QColor errorColor(const QPalette& palette);
