#include "ui/library/PromptRowsView.h"

#include "logic/library/PromptListModel.h"
#include "logic/library/PromptListViewModel.h"
#include "logic/prompts/Prompt.h"
#include "ui/accessibility/AccessibleRowList.h"
#include "ui/kit/SemanticStyle.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

using Part = PromptRowDelegate::Part;

PromptRowsView::PromptRowsView(QWidget* parent)
    : QListView(parent)
    , m_delegate(new PromptRowDelegate(this)) {
    AccessibleRowList::install(this, PromptListModel::SelectedRole);
    setItemDelegate(m_delegate);
    // Every card has the same height, so a library of any size is laid out without measuring it.
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(m_delegate, &PromptRowDelegate::repaintRequested, viewport(), qOverload<>(&QWidget::update));
}

QStyleOptionViewItem PromptRowsView::rowOption(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
}

Part PromptRowsView::partAt(const QPoint& position, QModelIndex* index) const {
    const QModelIndex found = indexAt(position);
    if (index)
        *index = found;
    if (!found.isValid())
        return Part::None;
    return m_delegate->partAt(rowOption(found), found, position);
}

void PromptRowsView::updateHover(const QPoint& position) {
    QModelIndex index;
    const Part part = partAt(position, &index);
    const QUuid id = part == Part::None ? QUuid() : index.data(PromptListModel::IdRole).toUuid();
    const bool onStar = part == Part::Star;
    if (id == m_delegate->hoveredId() && onStar == m_delegate->isStarHovered())
        return;
    m_delegate->setHover(id, onStar);
    viewport()->update();
}

void PromptRowsView::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position().toPoint();
    updateHover(*m_pointer);
    event->accept();
}

void PromptRowsView::doItemsLayout() {
    QListView::doItemsLayout();
    // A pin or a change elsewhere may have moved another card under a pointer that stood still.
    if (m_pointer)
        updateHover(*m_pointer);
}

void PromptRowsView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    if (m_pointer)
        updateHover(*m_pointer);
}

bool PromptRowsView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        m_pointer.reset();
        if (!m_delegate->hoveredId().isNull()) {
            m_delegate->setHover({}, false);
            viewport()->update();
        }
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void PromptRowsView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // Qt's current index (the first card, once the list has the focus) is no card's selection: a
    // screen reader hears of the selected card alone, from the list that keeps it.
    QAbstractItemView::currentChanged(current, previous);
}

QModelIndex PromptRowsView::keyboardRow() const {
    const auto* rows = qobject_cast<const PromptListModel*>(model());
    const PromptPtr selection = rows ? rows->viewModel().selection() : PromptPtr();
    const int row = selection ? rows->viewModel().rowOf(selection->id()) : -1;
    return row >= 0 ? rows->index(row) : QModelIndex();
}

void PromptRowsView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    // The keyboard's place is ringed in the accent, as the style rings a focused control: the selected
    // card when it is in sight (only the cards in sight are looked at), else the list itself.
    QRectF ring = QRectF(viewport()->rect()).adjusted(1, 1, -1, -1);
    qreal radius = 4;
    const QModelIndex first = indexAt(QPoint(PromptRowDelegate::listInset, 0));
    for (int row = first.isValid() ? first.row() : model()->rowCount(); row < model()->rowCount(); ++row) {
        const QRect rowRect = visualRect(model()->index(row, 0));
        if (rowRect.top() > viewport()->height())
            break;
        if (model()->index(row, 0).data(PromptListModel::SelectedRole).toBool()) {
            ring = QRectF(rowRect).adjusted(PromptRowDelegate::listInset, PromptRowDelegate::cardGap / 2.0,
                                            -PromptRowDelegate::listInset, -PromptRowDelegate::cardGap / 2.0);
            radius = 8;
            break;
        }
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
    painter.drawRoundedRect(ring.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
}

void PromptRowsView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QModelIndex index;
    m_pressedPart = partAt(event->position().toPoint(), &index);
    m_pressedIndex = index;
    event->accept();
}

void PromptRowsView::mouseReleaseEvent(QMouseEvent* event) {
    const Part pressed = std::exchange(m_pressedPart, Part::None);
    const QPersistentModelIndex pressedIndex = std::exchange(m_pressedIndex, QPersistentModelIndex());
    event->accept();
    if (event->button() != Qt::LeftButton || pressed == Part::None || !pressedIndex.isValid())
        return;
    QModelIndex index;
    // A press counts where it is let go of, as on a button.
    if (partAt(event->position().toPoint(), &index) != pressed || index != pressedIndex)
        return;
    const int row = index.row();
    switch (pressed) {
    case Part::Card:
        Q_EMIT rowClicked(row);
        break;
    case Part::Star:
        Q_EMIT starClicked(row);
        break;
    case Part::Edit:
        Q_EMIT editClicked(row);
        break;
    case Part::Copy:
        Q_EMIT copyClicked(row);
        break;
    case Part::None:
        break;
    }
}

void PromptRowsView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QModelIndex index;
    const Part part = partAt(event->position().toPoint(), &index);
    if (part == Part::Card) {
        m_pressedPart = Part::None;
        m_pressedIndex = QPersistentModelIndex();
        event->accept();
        Q_EMIT rowDoubleClicked(index.row());
        return;
    }
    // On a button the second click is one more press of it.
    mousePressEvent(event);
}

void PromptRowsView::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard, the menu is the selected card's, which the list around the cards opens.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    QModelIndex index;
    if (partAt(event->pos(), &index) == Part::None) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT contextMenuRequested(index.row(), event->globalPos());
}
