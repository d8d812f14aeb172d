#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QTimer>
#include <chrono>

class QuickAccessListModel;
class QuickAccessRowHeights;

// The scrolling list of the quick-access panel. Its rows differ in height, so it lays them out
// itself: one pass of additions over the heights that each prompt's row keeps (QuickAccessRowHeights),
// however many rows a search finds, and only the rows in sight are drawn. Rows whose heights are not
// known yet (a library opened for the first time, or changed) are measured from the top, the rows in
// sight always, the others for a few milliseconds per pass: the rest are laid out in slices on the
// event loop, the scroll bar growing as they come, as a list laid out in batches does. It scrolls by
// pixels, one step being the first row's height and one page the list's height, and holds no
// selection or keyboard focus of its own. A screen reader reads it as a list whose selected item is
// the view model's selected row (AccessibleRowList).
class QuickAccessRowsView : public QAbstractItemView {
    Q_OBJECT

public:
    QuickAccessRowsView(QuickAccessListModel& model, QuickAccessRowHeights& heights, QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    void doItemsLayout() override;

    // How long a pass measures rows out of sight before it leaves the rest to a later slice.
    static constexpr std::chrono::microseconds defaultMeasuringShare{4000};
    void setMeasuringShare(std::chrono::microseconds share) { m_measuringShare = share; }

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lays the rows out when they or the width changed, at least up to row `needed`; nothing while
    // the list is hidden, as its width is not yet the one it is shown at.
    void ensureLaidOut(int needed = 0) const;
    // Places rows from the top at this width, until their bottom passes `stopBelow`, or, past row
    // `needed` and the rows in sight, until measuring has taken its share; returns where the last
    // row placed ends.
    int placeRows(int width, int stopBelow, int needed) const;
    // A slice of the rows left out.
    void layOutMoreRows();
    int laidOutRows() const { return int(m_tops.size()) - 1; }
    // The row whose rectangle holds this height of the content, or -1.
    int rowAt(int contentY) const;

    QuickAccessListModel& m_model;
    QuickAccessRowHeights& m_heights;
    // Where each row starts in the content, and where the last one ends.
    mutable QList<int> m_tops{0};
    mutable int m_laidOutWidth = -1;         // of the rows
    mutable int m_laidOutViewportWidth = -1; // of the list when they were laid out
    mutable bool m_layoutStale = true;
    mutable QTimer m_moreRows; // lays out the rows left out
    int m_scrolledHeight = 0;  // of the content, as the scroll bar knows it
    std::chrono::microseconds m_measuringShare = defaultMeasuringShare;
};
