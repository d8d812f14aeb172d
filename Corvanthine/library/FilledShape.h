#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <functional>

// A colour taken from the palette when it is used, so a widget follows the appearance as it changes.
using PaletteColor = std::function<QColor(const QPalette&)>;

// A rectangle filled with a palette colour: square, rounded, or a capsule (radius < 0).
class FilledShape : public QWidget {
public:
    static constexpr qreal capsule = -1;

    explicit FilledShape(PaletteColor fill, qreal radius = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteColor m_fill;
    qreal m_radius;
};

// A one-pixel separator line.
QWidget* makeDivider(Qt::Orientation orientation, QWidget* parent = nullptr);
