#include "ui/settings/SettingsTabPage.h"

#include "ui/kit/Card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

Card* makeCard(QWidget* section, QWidget* parent) {
    auto* card = new Card(Card::raised(), parent);
    card->setObjectName(QStringLiteral("settingsCard"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(section);
    layout->addStretch();
    return card;
}

} // namespace

SettingsTabPage::SettingsTabPage(QWidget* parent)
    : ScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The sections' controls take the focus; the column itself is no stop of Tab (it scrolls to the
    // focused control).
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settingsColumn"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(32, 0, 32, 40);
    m_column->setSpacing(24);
    m_column->addStretch();
    setWidget(content);
    // The column shows the window behind it, not the scroll area's base colour.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

Card* SettingsTabPage::addCard(QWidget* section) {
    Card* card = makeCard(section, widget());
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_column->insertWidget(m_column->count() - 1, card);
    return card;
}

void SettingsTabPage::addCardRow(const QList<QWidget*>& sections) {
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    // The row is as tall as its tallest card, and every card of it fills that height.
    for (QWidget* section : sections)
        row->addWidget(makeCard(section, widget()), 1);
    m_column->insertLayout(m_column->count() - 1, row);
}
