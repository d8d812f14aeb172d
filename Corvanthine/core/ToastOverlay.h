#pragma once

#include <QPropertyAnimation>
#include <QWidget>

class ToastManager;
class FadingShadowEffect;

// The toast layer of one window: a child of the host that sits centred 24 px above the host's
// bottom edge, over whatever the host shows, while the manager's toast is up. It slides in from the
// bottom edge with a fade and leaves the same way. Clicks pass through it to the content below, so a
// passing toast never swallows a click.
class ToastOverlay : public QWidget {
    Q_OBJECT
    // 0 = hidden below the bottom edge and transparent, 1 = in place and opaque.
    Q_PROPERTY(qreal presence READ presence WRITE setPresence)

public:
    ToastOverlay(ToastManager& manager, QWidget* host);

    // The text the toast shows (the manager's current message).
    QString text() const { return m_text; }
    qreal presence() const { return m_presence; }
    void setPresence(qreal presence);

    static constexpr int bottomMargin = 24;
    static constexpr int horizontalPadding = 20;
    static constexpr int verticalPadding = 12;
    static constexpr int cornerRadius = 12;
    static constexpr int enterMilliseconds = 400;
    static constexpr int leaveMilliseconds = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setText(const QString& text);
    void animateTo(bool showing);
    void placeInHost();
    QFont toastFont() const;

    QWidget* m_host;
    QString m_text;
    qreal m_presence = 0.0;
    QPropertyAnimation m_animation;
    FadingShadowEffect* m_effect;
};
