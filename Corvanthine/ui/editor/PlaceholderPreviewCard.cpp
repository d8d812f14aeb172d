/*
 * A side card listing the placeholder names found in the prompt text, under a header with a
 * symbol, a title and a collapse button. setText() and setCollapsed() both lead to refreshList(),
 * which rebuilds the rows only when the found names change. Collapsing also hides the body and
 * turns the button's state and tooltip. The header's button flips the state and then emits
 * collapsedChanged. A direct call to setCollapsed() stays silent, so only a click tells the owner
 * to lay the card out again.
 */
#include "ui/editor/PlaceholderPreviewCard.h"

#include "logic/prompts/Placeholders.h"
#include "ui/editor/SideCard.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int dotSize = 6;

// One listed name behind a small dot.
QWidget* makeVariableRow(const QString& name, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* dot = new SymbolIcon(
        QStringLiteral("circle.fill"), dotSize, [](const QPalette& p) { return toneColor(p, Tone::Primary); }, row);
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("variableName"));
    // Plain text, so a name shows as typed and is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    layout->addWidget(label, 1);
    return row;
}

} // namespace

PlaceholderPreviewCard::PlaceholderPreviewCard(QWidget* parent)
    : Card(side(), parent) {
    m_header = new Card(sideHeader(), this);
    m_header->setObjectName(QStringLiteral("variablesHeader"));
    auto* symbol = new SymbolLabel({QStringLiteral("x.squareroot"), {}, TextStyle::Body}, m_header);
    symbol->setProperty("symbolName", QStringLiteral("x.squareroot"));
    auto* title =
        new TonedLabel(QStringLiteral("Variables"), TextStyle::Body, QFont::DemiBold, Tone::Primary, m_header);
    auto* collapseButton = new SideCardCollapseButton(m_header);
    m_collapseButton = collapseButton;
    m_collapseButton->setObjectName(QStringLiteral("collapseButton"));
    connect(m_collapseButton, &QAbstractButton::clicked, this, [this] {
        // The state flips before the signal, so a listener reads the new state from isCollapsed()
        // as well as from the argument.
        setCollapsed(!m_collapsed);
        Q_EMIT collapsedChanged(m_collapsed);
    });
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(12, 12, 12, 12);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(symbol, 0, Qt::AlignVCenter);
    headerLayout->addWidget(title, 0, Qt::AlignVCenter);
    headerLayout->addStretch();
    headerLayout->addWidget(m_collapseButton, 0, Qt::AlignVCenter);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("variablesBody"));
    // It has no parent yet. The scroll area takes the list as its own through setWidget() below.
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("variablesList"));
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(12, 12, 12, 12);
    m_listLayout->setSpacing(8);
    m_listLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QScrollArea* scroll = layOutSideCard(this, m_header, m_body, QStringLiteral("Variables"));
    scroll->setObjectName(QStringLiteral("variablesScroll"));
    scroll->setWidget(m_list);

    // Brings the button's tooltip, accessible name and the list in line with the starting state.
    refreshCollapseButton();
    refreshList();
}

void PlaceholderPreviewCard::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    refreshList();
}

void PlaceholderPreviewCard::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_body->setVisible(!collapsed);
    refreshCollapseButton();
    refreshList();
}

int PlaceholderPreviewCard::headerHeight() const {
    return m_header->sizeHint().height();
}

void PlaceholderPreviewCard::refreshCollapseButton() {
    // The member is held as a QAbstractButton. The cast recovers the SideCardCollapseButton the
    // constructor made.
    auto* button = static_cast<SideCardCollapseButton*>(m_collapseButton);
    button->setCollapsed(m_collapsed);
    button->setToolTip(m_collapsed ? QStringLiteral("Expand Variables") : QStringLiteral("Collapse Variables"));
    // The screen-reader name follows the tooltip, "Expand Variables" or "Collapse Variables".
    button->setAccessibleName(button->toolTip());
}

void PlaceholderPreviewCard::refreshList() {
    // Collapsed, the card lists nothing and so scans nothing.
    const QStringList names = m_collapsed ? QStringList() : extractVariables(m_text);
    // The count check forces the first build. On construction both lists can be empty while the
    // layout holds no rows yet, and the empty label must still be added.
    if (names == m_variables && m_listLayout->count() > 0)
        return;
    m_variables = names;
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // It is hidden now so it leaves the screen at once, while its deletion waits for the
            // event loop.
            widget->hide();
            widget->deleteLater();
        }
        // Deleting the layout item leaves the widget alone. The widget goes through deleteLater()
        // above.
        delete item;
    }
    // Also the collapsed case, where names is empty. The label then sits in the hidden body.
    if (m_variables.isEmpty()) {
        auto* empty = new TonedLabel(QStringLiteral("No variables detected yet."), TextStyle::Body, QFont::Normal,
                                     Tone::Secondary, m_list);
        empty->setObjectName(QStringLiteral("noVariablesLabel"));
        m_listLayout->addWidget(empty);
        empty->show();
        return;
    }
    for (const QString& name : std::as_const(m_variables)) {
        QWidget* row = makeVariableRow(name, m_list);
        m_listLayout->addWidget(row);
        // At once, not on the layout's next turn, so what is listed is what the card says it lists.
        row->show();
    }
}
