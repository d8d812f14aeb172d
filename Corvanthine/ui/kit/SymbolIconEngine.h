#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

// Draws one of the application's symbols (an SVG file in the resources, ":/symbols/NAME.svg") in a single
// colour: the file gives the shape, the colour is poured into it, so one file serves every colour of
// every palette. A disabled or selected icon is derived from the normal one by the application's style,
// as for any icon made from a picture, unless a colour of its own is given for the disabled state.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(const QString& name, const QColor& color, const QColor& disabledColor = {});

    // Whether a symbol of that name exists.
    static bool exists(const QString& name);

    // The symbol `name` in `color`, drawn into `target` (in device pixels, fractions kept) on a transparent
    // picture of `pixels` device pixels meant for `devicePixelRatio`; a null picture for an unknown name or
    // an empty size. Kept in QPixmapCache, so drawing the same symbol again costs a look-up.
    static QPixmap tinted(const QString& name, const QColor& color, const QSize& pixels, const QRectF& target,
                          qreal devicePixelRatio);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return !exists(m_name); }

private:
    QString m_name;
    QColor m_color;
    QColor m_disabledColor;
};
