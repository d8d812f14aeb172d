#pragma once

#include "ui/kit/ScrollArea.h"

class Card;
class QVBoxLayout;

// A settings tab: a scrolling column of cards (Card::raised(), 20 pixels around their section), 24
// pixels apart and 32 from the sides.
class SettingsTabPage : public ScrollArea {
public:
    explicit SettingsTabPage(QWidget* parent = nullptr);

    // One card across the column.
    Card* addCard(QWidget* section);
    // Cards side by side, sharing the width and the height of the tallest, their sections at the top.
    void addCardRow(const QList<QWidget*>& sections);

private:
    QVBoxLayout* m_column;
};
