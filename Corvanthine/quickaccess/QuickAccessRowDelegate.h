#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the quick-access list: the section headers, and for each prompt its title
// (or "Untitled"), up to two lines of its body, up to three tag chips and the arrow, highlighted
// when it is the selected row.
class QuickAccessRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int rowSpacing = 4;
    static constexpr int rowPadding = 10;
    static constexpr int columnSpacing = 4;
    static constexpr int arrowSpacing = 12;

private:
    struct Metrics;
    Metrics metrics(const QStyleOptionViewItem& option) const;
    static int bodyLineCount(const QString& body, const QFontMetrics& metrics, int width);
    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
