#pragma once

#include "logic/library/PromptRowData.h"
#include "ui/library/PromptRowTextLine.h"

#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUuid>
#include <array>
#include <memory>

struct PromptRowLook;

// Draws the cards of the prompt list: the title (or "Untitled") with the pin star, two lines of the
// body, the first four tag chips (shrunk, their names elided, where they would not fit), and, while the card is hovered
// or selected, the Edit and Copy buttons. All cards are as tall as the tallest card can be (at least 80), their content
// centred, so the list lays out a library of any size at once. Tells which part of a card lies under a point.
class PromptRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part { None, Card, Star, Edit, Copy };

    static constexpr int minimumCardHeight = 80;
    static constexpr int listInset = 10; // between the list's edges and the cards
    static constexpr int cardGap = 6;    // between two cards
    static constexpr int actionSize = 28;

    explicit PromptRowDelegate(QObject* parent = nullptr);
    ~PromptRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The part of the card at `position` (in the view's coordinates), with the card drawn in `option.rect`.
    Part partAt(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& position) const;
    // How the row looks now, with the pointer where it is.
    PromptRowLook look(const QModelIndex& index) const;
    QString toolTip(const QModelIndex& index, Part part) const;

    // The card under the pointer, by its prompt's id (null for none), and whether the pointer is on its star.
    void setHover(const QUuid& id, bool onStar);
    const QUuid& hoveredId() const { return m_hoveredId; }
    bool isStarHovered() const { return m_starHovered; }

    // Turns the fades off, so every state shows at once (for screenshots and tests).
    void setAnimated(bool animated) { m_animated = animated; }

Q_SIGNALS:
    // A fade is under way: the list should draw again soon.
    void repaintRequested();

private:
    struct Metrics;
    struct Geometry;
    enum Channel { Hover, Selected, Copied, StarHover, Pinned, Actions, ChannelCount };
    struct Fade {
        bool known = false; // false until the channel is first drawn
        bool target = false;
        qreal from = 0;
        qint64 start = 0;
    };

    // A card's texts as laid out at a column width, kept while they and the fonts stay the same.
    struct Texts {
        int textWidth = -1;
        QString title;
        PackedText body;
        QFont titleFont;
        QFont bodyFont;
        PromptRowTextLine titleText; // elided to its room
        int titleWidth = 0;
        QList<PromptRowTextLine> bodyLines;
        QFont chipFont;
        QList<PromptRowData::Chip> chips;
        QList<PromptRowTextLine> chipNames; // whole, as a chip that is not shrunk shows them
        QList<int> chipWidths;              // each chip's natural width
        int shortestChipName = 0;
    };

    const Metrics& metrics(const QStyleOptionViewItem& option) const;
    const Texts& laidOutTexts(const Metrics& m, const PromptRowData& row, int textWidth) const;
    Geometry geometry(const QStyleOptionViewItem& option, const PromptRowData& row, bool actionsShown) const;
    qreal fade(const QUuid& id, Channel channel, bool target) const;

    QUuid m_hoveredId;
    bool m_starHovered = false;
    bool m_animated = true;
    // Fades of the cards drawn lately, by prompt id; drawing keeps them going.
    mutable QHash<QUuid, std::array<Fade, ChannelCount>> m_fades;
    mutable std::unique_ptr<Metrics> m_metrics; // for m_metricsFont
    mutable QFont m_metricsFont;
    // The texts of the cards drawn lately, by prompt id.
    mutable QHash<QUuid, Texts> m_texts;
    mutable QElapsedTimer m_clock;
    mutable QTimer m_frame; // the next frame of the fades under way
};
