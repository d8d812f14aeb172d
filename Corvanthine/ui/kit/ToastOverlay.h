#pragma once

#include "ui/kit/BottomOverlay.h"

class ToastManager;

// The toast layer of one window: a child of the host that sits centred 24 px above the host's
// bottom edge, over whatever the host shows, while the manager's toast is up. It slides in from the
// bottom edge with a fade and leaves the same way. Clicks pass through it to the content below, so a
// passing toast never swallows a click. (The application's ToastAnnouncer has a screen reader hear it.)
class ToastOverlay : public BottomOverlay {
    Q_OBJECT

public:
    ToastOverlay(ToastManager& manager, QWidget* host);

    const ToastManager& manager() const { return m_manager; }
    // The text the toast shows (the manager's current message).
    QString text() const { return m_text; }

    static constexpr int bottomMargin = 24;
    static constexpr int horizontalPadding = 20;
    static constexpr int verticalPadding = 12;
    static constexpr int cornerRadius = 12;
    static constexpr int enterMilliseconds = 400;
    static constexpr int leaveMilliseconds = 300;

protected:
    QSize overlaySize() const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setText(const QString& text);
    QFont toastFont() const;

    ToastManager& m_manager;
    QString m_text;
};
