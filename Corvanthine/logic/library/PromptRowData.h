#pragma once

#include "logic/store/PackedText.h"
#include "logic/store/RecordPointers.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

class Tag;

// What one card of the prompt list shows, read from its prompt once when the library changes, so
// drawing and scrolling never go back to the record.
struct PromptRowData {
    static constexpr int shownTagCount = 4;

    struct Chip {
        QString name;
        QColor color;
    };

    PromptPtr prompt;
    QUuid id;
    QString title;   // as shown: "Untitled" for a title without characters
    PackedText body; // shared with the record: a list holds a row for every prompt
    bool isPinned = false;
    QList<Chip> chips; // the prompt's first tags, at most shownTagCount

    // `tagColors` remembers each tag's colour across the prompts of one rebuild.
    static PromptRowData from(const PromptPtr& prompt, QHash<const Tag*, QColor>& tagColors);
};

// How a card looks in a given state: the decisions behind its drawing, apart from the drawing.
struct PromptRowLook {
    QString starSymbol;
    QString starToolTip;
    qreal starOpacity = 1.0; // of the secondary colour
    bool showsPreview = false;
    bool showsActions = false;
    QString copySymbol;
    QString copyToolTip;
    bool actionsGreen = false; // all action icons turn green while the body was just copied
    qreal fillOpacity = 0.0;   // of the primary colour
    qreal borderOpacity = 0.0; // of the primary colour

    static PromptRowLook of(const PromptRowData& row, bool selected, bool hovered, bool starHovered, bool copied);
};
