/*
 * Builds the sidebar's filter list as a QListWidget whose rows are widgets, and keeps its
 * selection in step with the view model both ways. rebuild clears and re-adds every row each time
 * the view model's tags change; showSelection pushes the model's selected id onto the list, and
 * takeSelectionFromList pushes the user's choice back, with m_updatingSelection stopping each from
 * echoing into the other. Each item carries its RowKind under kindRole and, for the two selectable
 * kinds, its id under Qt::UserRole; the id lookup, the key moves, the clicks and the context menu
 * all read these. A deletion goes through the view model, whose alert signal opens or closes the
 * confirmation.
 */
#include "ui/library/SidebarTagsSection.h"

#include "logic/library/AllPromptsId.h"
#include "logic/prompts/Tag.h"
#include "ui/kit/ConfirmationAlert.h"
#include "ui/kit/MenuHover.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/library/TagRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Shared by every row so section titles, "All Prompts", tags and the "New Tag" button line up on
// the same left edge.
constexpr QMargins rowPadding{8, 6, 8, 6};
constexpr int headerTopPadding = 10;

// "All Prompts": the tray symbol, 12 points in a 10-point frame, then the text, 10 points apart.
QWidget* makeAllPromptsRow(QWidget* parent) {
    constexpr int symbolSize = 12;
    constexpr int frameWidth = 10;
    // The symbol is 2 points wider than its frame, so it overhangs 1 point on each side; with 12
    // and 10, overhang is 1.
    constexpr int overhang = (symbolSize - frameWidth) / 2;
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("allPromptsRow"));
    auto* symbol = new SymbolIcon(QStringLiteral("tray.fill"), symbolSize, paletteTone(Tone::Secondary), row);
    auto* label = new QLabel(QObject::tr("All Prompts"), row);
    label->setFont(textStyleFont(row->font(), TextStyle::Body));
    auto* layout = new QHBoxLayout(row);
    // The left margin shrinks by the overhang (8 - 1 = 7) and the gap below by the same (10 - 1 =
    // 9), so the text starts where it would after a 10-point frame at 8.
    layout->setContentsMargins(rowPadding.left() - overhang, rowPadding.top(), rowPadding.right(), rowPadding.bottom());
    layout->setSpacing(0);
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addSpacing(10 - overhang);
    layout->addWidget(label, 1);
    return row;
}

QIcon menuIcon(const QString& symbol, const QPalette& palette) {
    // The icon takes the palette's window text colour as it is when the menu is built.
    return SymbolImage::icon(symbol, palette.color(QPalette::WindowText));
}

} // namespace

SidebarTagsSection::SidebarTagsSection(ModelContext& context, QWidget* parent)
    : QListWidget(parent)
    , m_viewModel(context) {
    setObjectName(QStringLiteral("sidebarList"));
    setAccessibleName(tr("Filters and Tags"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The sidebar's material shows through the list.
    viewport()->setAutoFillBackground(false);

    // The list's own selection changes reach the model only through takeSelectionFromList, which
    // ignores them while m_updatingSelection is set.
    connect(this, &QListWidget::itemSelectionChanged, this, &SidebarTagsSection::takeSelectionFromList);
    connect(this, &QWidget::customContextMenuRequested, this, &SidebarTagsSection::showContextMenu);
    connect(&m_viewModel, &SidebarTagsViewModel::tagsChanged, this, &SidebarTagsSection::rebuild);
    // A model-side change both moves the list's highlight and is passed on to this widget's
    // listeners.
    connect(&m_viewModel, &SidebarTagsViewModel::selectedTagIdChanged, this, [this] {
        showSelection();
        Q_EMIT selectedTagIdChanged();
    });
    connect(&m_viewModel, &SidebarTagsViewModel::deleteAlertChanged, this, &SidebarTagsSection::setDeleteAlertShown);

    rebuild();
}

void SidebarTagsSection::rebuild() {
    // clear() and the re-added rows change the list's selection; without the flag each change
    // would reach takeSelectionFromList and write an empty selection into the model. It is reset
    // only after showSelection has put the model's choice back.
    m_updatingSelection = true;
    clear();
    addHeader(tr("Filters"));
    addRow(makeAllPromptsRow(this), RowKind::AllPrompts, tr("All Prompts"), allPromptsId);

    addHeader(tr("Tags"));
    for (const TagPtr& tag : m_viewModel.tags()) {
        // The pencil callback keeps its own copy of the tag, so it emits that tag however the list
        // is rebuilt later.
        auto* row = new TagRow(
            tag, [this, tag] { Q_EMIT editTagRequested(tag); }, this);
        addRow(row, RowKind::Tag, tag->name(), tag->id());
    }

    auto* newTagRow = new QWidget(this);
    auto* newTagButton = new SymbolButton(
        {QStringLiteral("plus"), tr("New Tag"), TextStyle::Body, QFont::Normal, Tone::Primary, 4}, newTagRow);
    newTagButton->setObjectName(QStringLiteral("newTagButton"));
    newTagButton->setProperty("symbolName", QStringLiteral("plus"));
    connect(newTagButton, &QAbstractButton::clicked, this, &SidebarTagsSection::createTagRequested);
    auto* newTagLayout = new QHBoxLayout(newTagRow);
    newTagLayout->setContentsMargins(rowPadding.left() - 2, rowPadding.top(), rowPadding.right(), rowPadding.bottom());
    newTagLayout->addWidget(newTagButton);
    newTagLayout->addStretch();
    // No value is passed, so this row is neither selectable nor matched by itemForId; a screen
    // reader hears the button's text.
    addRow(newTagRow, RowKind::NewTag, newTagButton->text());

    // The headers are new labels on each rebuild and need the secondary tone set again.
    applyHeaderTone();
    showSelection();
    m_updatingSelection = false;
}

void SidebarTagsSection::addHeader(const QString& title) {
    auto* header = new QLabel(title, this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    header->setFont(textStyleFont(font(), TextStyle::Caption, QFont::DemiBold));
    // The first header (count() is 0, so "Filters") gets 4 above it; every later header gets
    // headerTopPadding, 10.
    header->setContentsMargins(rowPadding.left(), count() == 0 ? 4 : headerTopPadding, rowPadding.right(), 2);
    addRow(header, RowKind::SectionHeader, title);
}

void SidebarTagsSection::addRow(QWidget* widget, RowKind kind, const QString& name, const QVariant& value) {
    auto* item = new QListWidgetItem(this);
    item->setData(kindRole, int(kind));
    // The row's widget shows the text; the item carries it for screen readers.
    item->setData(Qt::AccessibleTextRole, name);
    // Headers and the button row get no Qt::UserRole value, so theirs reads back as empty.
    if (value.isValid())
        item->setData(Qt::UserRole, value);
    // Only the filter rows are choices; headers and the button row are not.
    const bool selectable = kind == RowKind::AllPrompts || kind == RowKind::Tag;
    item->setFlags(selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    // The item keeps the widget's size hint as it is now; a later change to the widget's hint does
    // not resize the row.
    item->setSizeHint(widget->sizeHint());
    setItemWidget(item, widget);
}

// A linear scan of every row. The kind test comes first because rows without a value read back a
// null QUuid, which would otherwise match a null id.
QListWidgetItem* SidebarTagsSection::itemForId(const QUuid& id) const {
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* candidate = item(row);
        const auto kind = RowKind(candidate->data(kindRole).toInt());
        if ((kind == RowKind::AllPrompts || kind == RowKind::Tag) && candidate->data(Qt::UserRole).toUuid() == id)
            return candidate;
    }
    return nullptr;
}

// Null for any row that is not a tag row, including a null item from itemAt on empty space.
TagPtr SidebarTagsSection::tagOfItem(const QListWidgetItem* item) const {
    if (!item || RowKind(item->data(kindRole).toInt()) != RowKind::Tag)
        return nullptr;
    // itemWidget takes a non-const item, hence the cast; the tag comes from the row widget, not
    // from the item's data.
    if (auto* row = qobject_cast<TagRow*>(itemWidget(const_cast<QListWidgetItem*>(item))))
        return row->tag();
    return nullptr;
}

void SidebarTagsSection::showSelection() {
    // The flag is restored rather than cleared, so when rebuild calls this it stays set until
    // rebuild itself ends.
    const bool wasUpdating = m_updatingSelection;
    m_updatingSelection = true;
    const std::optional<QUuid> selected = m_viewModel.selectedTagId();
    // With no selection in the model, or an id no row carries (such as a tag just removed), the
    // list shows nothing selected.
    QListWidgetItem* target = selected ? itemForId(*selected) : nullptr;
    if (target) {
        setCurrentItem(target, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
    }
    m_updatingSelection = wasUpdating;
}

void SidebarTagsSection::takeSelectionFromList() {
    if (m_updatingSelection)
        return;
    // The list is single-selection, so there is at most one item, and it is a selectable row whose
    // Qt::UserRole holds a tag id or allPromptsId.
    const QList<QListWidgetItem*> chosen = selectedItems();
    if (chosen.isEmpty())
        m_viewModel.setSelectedTagId(std::nullopt);
    else
        m_viewModel.setSelectedTagId(chosen.first()->data(Qt::UserRole).toUuid());
}

void SidebarTagsSection::showContextMenu(const QPoint& position) {
    // Only tag rows have a menu; a right click on a header, "All Prompts", the button row or empty
    // space opens nothing.
    const TagPtr tag = tagOfItem(itemAt(position));
    if (!tag)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tagContextMenu"));
    // The menu deletes itself once closed; popup does not block, so the actions' lambdas hold
    // their own copy of the tag.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    releaseHoverWhenClosed(menu, this);
    QAction* edit = menu->addAction(menuIcon(QStringLiteral("pencil"), palette()), tr("Edit"));
    edit->setObjectName(QStringLiteral("editAction"));
    connect(edit, &QAction::triggered, this, [this, tag] { Q_EMIT editTagRequested(tag); });
    QAction* remove = menu->addAction(menuIcon(QStringLiteral("trash"), palette()), tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteAction"));
    // Delete does not remove the tag here: the model asks first, and its deleteAlertChanged signal
    // brings up the confirmation.
    connect(remove, &QAction::triggered, this, [this, tag] { m_viewModel.requestDelete(tag); });
    menu->popup(viewport()->mapToGlobal(position));
}

void SidebarTagsSection::setDeleteAlertShown(bool shown) {
    // The setup lambda names the alert it is handed and sends its answer back to the model, which
    // decides what happens to the tag.
    ConfirmationAlert::showDeleting(m_deleteAlert, shown, tr("Delete Tag?"), this, [this](ConfirmationAlert* alert) {
        alert->setObjectName(QStringLiteral("deleteTagAlert"));
        connect(alert, &ConfirmationAlert::confirmed, this, [this] { m_viewModel.confirmDelete(); });
        connect(alert, &ConfirmationAlert::cancelled, this, [this] { m_viewModel.cancelDelete(); });
    });
}

void SidebarTagsSection::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    // Each time the list is shown, the model is asked to fall back to "All Prompts" when nothing
    // is selected.
    m_viewModel.selectAllPromptsIfNone();
}

void SidebarTagsSection::mousePressEvent(QMouseEvent* event) {
    // A right click opens the row's menu without choosing the row, so the prompt list keeps its filter;
    // a click on a section title or on empty space keeps the selection as it is.
    const QListWidgetItem* target = itemAt(event->position().toPoint());
    // Pressing a non-selectable row or empty space is swallowed, so the base class neither moves
    // the current row nor clears the selection.
    if (event->button() == Qt::RightButton || !target || !(target->flags() & Qt::ItemIsSelectable)) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

QModelIndex SidebarTagsSection::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Only the filter rows are choices: the keys step over the section titles and the button row, and
    // stay on the current row when there is nothing to choose that way.
    const QModelIndex current = currentIndex();
    // The base class's move may land on a header or the button row; only then is a selectable row
    // searched for.
    const QModelIndex target = QListWidget::moveCursor(action, modifiers);
    if (!target.isValid() || (target.flags() & Qt::ItemIsSelectable))
        return target;
    // The search carries on in the direction of travel. Up from "All Prompts" (row 1) lands on the
    // "Filters" header (row 0); step is -1, the loop starts at -1 and ends at once, and the cursor
    // stays on row 1.
    int step = target.row() < current.row() ? -1 : 1;
    // Home lands on row 0, a header, so the search runs down to "All Prompts"; End lands on the
    // button row, so it runs up to the last tag, or to "All Prompts" when there are no tags.
    if (action == MoveHome)
        step = 1;
    else if (action == MoveEnd)
        step = -1;
    for (int row = target.row() + step; row >= 0 && row < count(); row += step) {
        if (item(row)->flags() & Qt::ItemIsSelectable)
            return indexFromItem(item(row));
    }
    return current;
}

void SidebarTagsSection::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // The headers' palettes were set by hand, so a new palette would leave their old tone until it
    // is applied again.
    if (event->type() == QEvent::PaletteChange)
        applyHeaderTone();
}

void SidebarTagsSection::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    // The keyboard's row is ringed, as the style rings a focused control; on the chosen row, whose fill is
    // the accent, the ring takes the chosen row's text colour.
    const QModelIndex current = currentIndex();
    // The ring is drawn only while the list has focus that arrived by keyboard, and only when
    // there is a current row.
    if (!hasFocus() || !current.isValid() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = selectionModel()->isSelected(current);
    painter.setPen(QPen(chosen ? palette().color(QPalette::HighlightedText) : toneColor(palette(), Tone::Accent), 2));
    // Drawn 2 pixels inside the row with a 3-pixel corner radius, on top of what the base class
    // painted.
    painter.drawRoundedRect(QRectF(visualRect(current)).adjusted(2, 2, -2, -2), 3, 3);
}

void SidebarTagsSection::applyHeaderTone() {
    // Searches all descendants, picking up only the labels that addHeader named "sectionHeader".
    for (QLabel* header : findChildren<QLabel*>(QStringLiteral("sectionHeader"))) {
        QPalette tone = header->palette();
        tone.setColor(QPalette::WindowText, toneColor(palette(), Tone::Secondary));
        header->setPalette(tone);
    }
}
