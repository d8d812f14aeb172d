#pragma once

#include "ui/kit/SemanticStyle.h"

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <functional>

// A colour taken from the palette when it is used, so a widget follows the appearance as it changes.
using PaletteColor = std::function<QColor(const QPalette&)>;

// The application's one card: a shape filled with a palette colour and optionally outlined in another,
// holding other widgets. Its variants are the looks below; the outline lies inside the card, and the
// card's contents margins keep its children off it.
class Card : public QWidget {
public:
    // A radius for a capsule: half the card's height.
    static constexpr qreal capsule = -1;

    struct Look {
        PaletteColor fill;    // none for no fill
        PaletteColor outline; // none for no outline
        qreal radius = cardCornerRadius;
        qreal outlineWidth = 1;
        Qt::Edges squareEdges = {}; // edges whose corners stay square (a bar along the top of a card)
    };

    // A section of the settings sheet: the control background in the cards' corners.
    static Look raised();
    // A coloured notice or card (onboarding, the shortcut pane, the analysis settings): its colour faintly
    // filled and outlined.
    static Look tinted(PaletteColor color);
    // A collapsible card of the editor's side column: the window's background with a faint outline; and the
    // translucent bar of its header, which fits inside that outline at the card's top.
    static Look side();
    static Look sideHeader();
    // A plain fill: a bar (radius 0), a box in a card (a smaller radius), a chip or a dot (capsule).
    static Look filled(PaletteColor fill, qreal radius = cardCornerRadius);

    explicit Card(Look look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    void setLook(Look look);
    // The card's outer edge in its own coordinates, for a child that must keep within its corners.
    QPainterPath shape() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

// A one-pixel separator line.
QWidget* makeDivider(Qt::Orientation orientation, QWidget* parent = nullptr);
