#pragma once

#include <QGraphicsDropShadowEffect>

// A soft drop shadow that also carries a widget's fade: a widget takes one graphics effect, and
// fading the drawn result keeps shadow and body in step.
class FadingShadowEffect : public QGraphicsDropShadowEffect {
public:
    FadingShadowEffect(const QColor& color, qreal blurRadius, const QPointF& offset, QObject* parent = nullptr);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_opacity = 1.0;
};
