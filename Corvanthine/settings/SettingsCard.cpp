/*
 * SettingsCard pads a section by 20 on a FilledShape with radius 12, in the palette's Base colour.
 * SettingsTabPage is a scroll area holding a vertical column that ends in a stretch. addCard and
 * addCardRow insert just before that stretch, so cards stay packed at the top in the order they
 * were added.
 */
#include "SettingsCard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The colour is passed as a function of the palette.
QColor controlBackground(const QPalette& palette) {
    return palette.color(QPalette::Base);
}

} // namespace

SettingsCard::SettingsCard(QWidget* section, QWidget* parent)
    : FilledShape(controlBackground, 12, parent) {
    setObjectName(QStringLiteral("settingsCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(section);
    // A Maximum vertical policy keeps a card at its preferred height, so the column's stretch
    // takes the spare room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

SettingsTabPage::SettingsTabPage(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width, and with the horizontal bar turned off,
    // cards are fitted to that width rather than scrolled sideways.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settingsColumn"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(32, 0, 32, 40);
    m_column->setSpacing(24);
    // The stretch stays the last item, so count() - 1 is always the place just before it.
    m_column->addStretch();
    setWidget(content);
    // The column shows the window behind it, not the scroll area's base colour.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

SettingsCard* SettingsTabPage::addCard(QWidget* section) {
    auto* card = new SettingsCard(section, widget());
    m_column->insertWidget(m_column->count() - 1, card);
    return card;
}

void SettingsTabPage::addCardRow(const QList<QWidget*>& sections) {
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    for (QWidget* section : sections)
        row->addWidget(new SettingsCard(section, widget()), 1, Qt::AlignTop);
    m_column->insertLayout(m_column->count() - 1, row);
}
