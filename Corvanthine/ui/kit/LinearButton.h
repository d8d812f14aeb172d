#pragma once

#include <QAbstractButton>

// The permission banner's buttons: a filled accent rectangle with white text (primary), or an
// outlined one with text in the primary colour. Drawn at 0.95 opacity while hovered, at 0.8 and
// scaled to 98 % while pressed.
class LinearButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal pressedOpacity = 0.8;
    static constexpr qreal hoveredOpacity = 0.95;
    static constexpr qreal pressedScale = 0.98;

    LinearButton(const QString& text, bool isPrimary, QWidget* parent = nullptr);

    bool isPrimary() const { return m_isPrimary; }
    // What the button is drawn with now.
    qreal drawnOpacity() const;
    qreal drawnScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool m_isPrimary;
    bool m_isHovered = false;
};
