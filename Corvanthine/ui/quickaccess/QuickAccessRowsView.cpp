#include "ui/quickaccess/QuickAccessRowsView.h"

#include "logic/prompts/Prompt.h"
#include "logic/quickaccess/QuickAccessListModel.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "ui/accessibility/AccessibleRowList.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace {

// Rows measured between two looks at the clock.
constexpr int measuredBetweenChecks = 64;

} // namespace

QuickAccessRowsView::QuickAccessRowsView(QuickAccessListModel& model, QuickAccessRowHeights& heights, QWidget* parent)
    : QAbstractItemView(parent)
    , m_model(model)
    , m_heights(heights) {
    AccessibleRowList::install(this, QuickAccessListModel::SelectedRole);
    m_heights.setFont(font());
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setModel(&model);
    m_moreRows.setSingleShot(true);
    m_moreRows.setInterval(0);
    connect(&m_moreRows, &QTimer::timeout, this, &QuickAccessRowsView::layOutMoreRows);
}

int QuickAccessRowsView::placeRows(int width, int stopBelow, int needed) const {
    const QuickAccessViewModel& viewModel = m_model.viewModel();
    const QList<PromptPtr>& prompts = viewModel.libraryPrompts();
    const QList<int>& positions = viewModel.positions();
    const QuickAccessRowMetrics& metrics = m_heights.metrics();
    m_heights.beginPass(viewModel.generation(), prompts.size(), metrics.textWidth(width));
    // The prompts' rows come in their order, the headers between them.
    const int pinnedHeader = m_model.headerRow(QuickAccessListModel::RowKind::PinnedHeader);
    const int allPromptsHeader = m_model.headerRow(QuickAccessListModel::RowKind::AllPromptsHeader);
    const int rows = m_model.rowCount();
    const int inSight = verticalOffset() + viewport()->height();
    QElapsedTimer clock;
    clock.start();
    int measured = 0;
    m_tops.resize(rows + 1);
    int y = 0;
    int row = 0;
    for (int promptIndex = 0; row < rows && y <= stopBelow; ++row) {
        if (row == pinnedHeader || row == allPromptsHeader) {
            m_tops[row] = y;
            y += metrics.headerHeight(row == pinnedHeader);
            continue;
        }
        const int position = positions.at(promptIndex);
        if (!m_heights.isKnown(position) && y > inSight && row > needed && ++measured % measuredBetweenChecks == 0 &&
            clock.nsecsElapsed() > std::chrono::nanoseconds(m_measuringShare).count())
            break;
        m_tops[row] = y;
        y += m_heights.promptRowHeight(*prompts.at(position), position);
        ++promptIndex;
    }
    m_tops.resize(row + 1);
    m_tops[row] = y;
    return y;
}

void QuickAccessRowsView::ensureLaidOut(int needed) const {
    if (!isVisible())
        return;
    const int width = viewport()->width();
    // Laid out for the width a scroll bar leaves, the rows hold until it has come.
    if (!m_layoutStale && (width == m_laidOutWidth || width == m_laidOutViewportWidth) &&
        (needed < laidOutRows() || laidOutRows() == m_model.rowCount()))
        return;
    // Rows that overflow the list bring its scroll bar, which takes its width from them: they are laid
    // out for the width they keep at once, not measured for the one they lose first.
    int rowWidth = width;
    const QScrollBar* bar = verticalScrollBar();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && !bar->isVisible() &&
        placeRows(width, viewport()->height(), 0) > viewport()->height())
        rowWidth = width - bar->sizeHint().width();
    placeRows(rowWidth, std::numeric_limits<int>::max(), needed);
    m_laidOutWidth = rowWidth;
    m_laidOutViewportWidth = width;
    m_layoutStale = false;
    // The rest comes in slices; rows laid out ahead (asked for) reach the scroll bar on the next turn.
    if (laidOutRows() < m_model.rowCount() || m_tops.last() != m_scrolledHeight)
        m_moreRows.start();
}

void QuickAccessRowsView::layOutMoreRows() {
    const int end = m_tops.last();
    if (laidOutRows() < m_model.rowCount())
        m_layoutStale = true;
    updateGeometries();
    // Rows that come where the list showed none yet are drawn.
    if (end < verticalOffset() + viewport()->height())
        viewport()->update();
}

int QuickAccessRowsView::rowAt(int contentY) const {
    if (contentY < 0 || contentY >= m_tops.last())
        return -1;
    return int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), contentY) - m_tops.cbegin()) - 1;
}

QRect QuickAccessRowsView::visualRect(const QModelIndex& index) const {
    ensureLaidOut(index.isValid() ? index.row() : 0);
    if (!index.isValid() || index.model() != &m_model || index.row() >= laidOutRows())
        return {};
    const int row = index.row();
    return {0, m_tops.at(row) - verticalOffset(), viewport()->width(), m_tops.at(row + 1) - m_tops.at(row)};
}

QModelIndex QuickAccessRowsView::indexAt(const QPoint& point) const {
    ensureLaidOut();
    if (point.x() < 0 || point.x() >= viewport()->width())
        return {};
    const int row = rowAt(point.y() + verticalOffset());
    return row < 0 ? QModelIndex() : m_model.index(row);
}

void QuickAccessRowsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A row not laid out yet is, with the rows above it, and the scroll bar reaches it.
    if (index.isValid() && index.row() >= laidOutRows()) {
        ensureLaidOut(index.row());
        updateGeometries();
    }
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    const bool above = hint == EnsureVisible && rect.top() < area.top();
    const bool below = hint == EnsureVisible && rect.bottom() > area.bottom();
    int value = verticalScrollBar()->value();
    if (hint == PositionAtTop || above)
        value += rect.top();
    else if (hint == PositionAtBottom || below)
        value += std::min(rect.top(), rect.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += rect.top() - (area.height() - rect.height()) / 2;
    verticalScrollBar()->setValue(value);
}

void QuickAccessRowsView::reset() {
    QAbstractItemView::reset();
    m_moreRows.stop();
    m_tops = {0};
    doItemsLayout();
}

void QuickAccessRowsView::doItemsLayout() {
    m_layoutStale = true;
    QAbstractItemView::doItemsLayout();
}

QModelIndex QuickAccessRowsView::moveCursor(CursorAction, Qt::KeyboardModifiers) {
    // The panel's view model moves the selection; the list takes no keys.
    return currentIndex();
}

int QuickAccessRowsView::horizontalOffset() const {
    return 0;
}

int QuickAccessRowsView::verticalOffset() const {
    return verticalScrollBar()->value();
}

bool QuickAccessRowsView::isIndexHidden(const QModelIndex&) const {
    return false;
}

void QuickAccessRowsView::setSelection(const QRect&, QItemSelectionModel::SelectionFlags) {}

QRegion QuickAccessRowsView::visualRegionForSelection(const QItemSelection&) const {
    return {};
}

void QuickAccessRowsView::updateGeometries() {
    ensureLaidOut();
    m_scrolledHeight = m_tops.last();
    if (laidOutRows() == m_model.rowCount())
        m_moreRows.stop(); // nothing is left for it: the scroll bar is told here
    QScrollBar* bar = verticalScrollBar();
    if (laidOutRows() > 0)
        bar->setSingleStep(m_tops.at(1) - m_tops.at(0));
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_tops.last() - viewport()->height()));
    QAbstractItemView::updateGeometries();
}

void QuickAccessRowsView::paintEvent(QPaintEvent* event) {
    ensureLaidOut();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State state = option.state;
    const bool enabled = state.testFlag(QStyle::State_Enabled);
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int offset = verticalOffset();
    const int width = viewport()->width();
    // From the first row that reaches into the area; none when the area lies below the rows.
    const int first = area.top() + offset < 0 ? 0 : rowAt(area.top() + offset);
    for (int row = first; row >= 0 && row < laidOutRows() && m_tops.at(row) - offset <= area.bottom(); ++row) {
        const QModelIndex index = m_model.index(row);
        option.rect = QRect(0, m_tops.at(row) - offset, width, m_tops.at(row + 1) - m_tops.at(row));
        option.state = state;
        // As an item view's list draws them: a row that is no choice in the disabled colours.
        if (enabled) {
            const bool choosable = m_model.flags(index).testFlag(Qt::ItemIsEnabled);
            option.state.setFlag(QStyle::State_Enabled, choosable);
            option.palette.setCurrentColorGroup(choosable ? QPalette::Normal : QPalette::Disabled);
        }
        itemDelegate()->paint(&painter, option, index);
    }
}

void QuickAccessRowsView::resizeEvent(QResizeEvent* event) {
    if (viewport()->width() != m_laidOutWidth)
        m_layoutStale = true;
    QAbstractItemView::resizeEvent(event);
}

void QuickAccessRowsView::showEvent(QShowEvent* event) {
    QAbstractItemView::showEvent(event);
    if (m_layoutStale)
        doItemsLayout();
}

void QuickAccessRowsView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_heights.setFont(font());
        doItemsLayout();
    }
}

void QuickAccessRowsView::scrollContentsBy(int dx, int dy) {
    viewport()->scroll(dx, dy);
}
