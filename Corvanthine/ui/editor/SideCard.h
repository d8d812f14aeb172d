#pragma once

#include <QAbstractButton>
#include <QWidget>

class QScrollArea;

class Card;

// The parts shared by the collapsible cards of the editor's side column (Card::side()): a header bar on a
// translucent material (Card::sideHeader()) and the header's chevron button.

// Lays a card out: `header` on top, `body` (what collapsing hides) below it holding a divider over a
// scroll area that scrolls vertically only and shows the card's background: a Tab stop for reading,
// named by the card's `title`. Returns the scroll area.
QScrollArea* layOutSideCard(Card* card, QWidget* header, QWidget* body, const QString& title);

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
