#pragma once

#include "logic/store/PackedText.h"
#include "ui/library/PromptRowTextLine.h"

#include <QFont>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

class Prompt;
class QuickAccessRowHeights;

// Draws the rows of the quick-access list: the section headers, and for each prompt its title
// (or "Untitled"), up to two lines of its body, up to three tag chips and the arrow, highlighted
// when it is the selected row. Its fonts and sizes are the rows' metrics (QuickAccessRowHeights),
// by which the list lays the rows out. A row's texts are laid out when it is first drawn and kept
// while they, the fonts and the width stay the same, so a keystroke redraws the rows in sight
// without laying them out again.
class QuickAccessRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit QuickAccessRowDelegate(const QuickAccessRowHeights& heights, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // A row's texts as shown at a text width.
    struct Texts {
        int textWidth = -1;
        QString title;
        PackedText body;
        QStringList chipNames;
        QFont titleFont;
        QFont bodyFont;
        QFont chipFont;
        PromptRowTextLine titleLine; // elided to its room
        QList<PromptRowTextLine> bodyLines;
        QList<PromptRowTextLine> chipLines; // whole, as a chip that is not shrunk shows them
        QList<int> chipWidths;              // each chip's natural width
        int shortestChip = 0;               // of a chip shrunk as far as it goes
    };

    void paintHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    const Texts& laidOutTexts(const Prompt& prompt, const QString& title, const QStringList& chipNames,
                              int textWidth) const;

    const QuickAccessRowHeights& m_heights;
    mutable QHash<const Prompt*, Texts> m_texts; // of the rows drawn lately
};
