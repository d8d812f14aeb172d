#pragma once

#include <QProxyStyle>

// The application's style: Fusion, with thin scroll bars that have no arrow buttons, only a rounded
// handle in the text colour, faint but visible on light and dark backgrounds alike.
class ThinScrollBarStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `base`.
    explicit ThinScrollBarStyle(QStyle* base);

    static constexpr int extent = 10;        // the bar's width (vertical) or height (horizontal)
    static constexpr int minimumHandle = 28; // the handle's shortest length
    static constexpr qreal handleOpacity = 0.4;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
