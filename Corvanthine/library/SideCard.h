#pragma once

#include <QAbstractButton>
#include <QPainterPath>
#include <QWidget>

class QScrollArea;

// The parts shared by the collapsible cards of the editor's side column: a rounded card on the
// window's background, a header bar on a translucent material, a 1-point outline drawn over
// everything, and the header's chevron button.

inline constexpr qreal sideCardCornerRadius = 12;

QPainterPath sideCardShape(const QRectF& rect);

// Lays a card out: `header` on top, `body` (what collapsing hides) below it holding a divider over a
// scroll area that scrolls vertically only and shows the card's background. Returns the scroll area.
QScrollArea* layOutSideCard(QWidget* card, QWidget* header, QWidget* body);

// The card's background; its children lie on it.
class SideCardSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The header's translucent bar, cut to the rounded corners of the card it lies in.
class SideCardHeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The card's outline; keep it the card's size and on top (see follow()).
class SideCardFrame : public QWidget {
public:
    explicit SideCardFrame(QWidget* card);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The chevron on a faint grey rounded square: up while the card is expanded, down while collapsed.
class SideCardCollapseButton : public QAbstractButton {
public:
    explicit SideCardCollapseButton(QWidget* parent);

    void setCollapsed(bool collapsed);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int symbolSide() const;
};
