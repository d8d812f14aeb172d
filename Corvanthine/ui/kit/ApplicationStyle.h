#pragma once

#include <QProxyStyle>

// The application's style, where its look is decided in one place: Fusion, drawn from the palette, with
// - thin scroll bars without arrow buttons, only a rounded handle in the text colour, faint but visible on
//   light and dark backgrounds alike;
// - push buttons with room around their words (an em across, half an em down), all of one height for one
//   font, in the corners of the cards, outlined, and ringed in the accent while the keyboard is on them;
// - framed text fields on a rounded box of the base colour, edged at a contrast of 3:1 and ringed in the
//   accent while they have the keyboard focus.
class ApplicationStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Takes ownership of `base`.
    explicit ApplicationStyle(QStyle* base);

    static constexpr int extent = 10;        // a scroll bar's width (vertical) or height (horizontal)
    static constexpr int minimumHandle = 28; // a scroll bar handle's shortest length
    static constexpr qreal handleOpacity = 0.4;
    static constexpr qreal textFieldRadius = 6;

    // The room between a push button's outline and its content, for a font.
    static QMargins buttonPadding(const QFontMetrics& metrics);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    void drawButtonPanel(const QStyleOption* option, QPainter* painter) const;
    void drawTextFieldPanel(const QStyleOption* option, QPainter* painter) const;
};
