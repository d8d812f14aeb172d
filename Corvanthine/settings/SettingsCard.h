#pragma once

#include "library/FilledShape.h"

#include <QScrollArea>

class QVBoxLayout;

// The rounded card a settings section sits on, in the palette's control background, 20 pixels
// around the section.
class SettingsCard : public FilledShape {
public:
    explicit SettingsCard(QWidget* section, QWidget* parent = nullptr);
};

// A settings tab: a scrolling column of cards, 24 pixels apart and 32 from the sides.
class SettingsTabPage : public QScrollArea {
public:
    explicit SettingsTabPage(QWidget* parent = nullptr);

    // One card across the column.
    SettingsCard* addCard(QWidget* section);
    // Cards side by side, sharing the width, their tops aligned.
    void addCardRow(const QList<QWidget*>& sections);

private:
    QVBoxLayout* m_column;
};
