/*
 * Builds a snapshot of each card and decides how a card looks. from() copies a prompt's id, shown
 * title, body, pin state and its first tags as chips. It converts each tag's hex colour once per
 * rebuild through the hash the caller passes in. of() maps a row and the selected, hovered,
 * star-hovered and copied flags to symbols, tooltips and opacities, without any drawing.
 */
#include "logic/library/PromptRowData.h"

#include "logic/prompts/HexColor.h"
#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"

PromptRowData PromptRowData::from(const PromptPtr& prompt, QHash<const Tag*, QColor>& tagColors) {
    PromptRowData row;
    row.prompt = prompt;
    row.id = prompt->id();
    // An empty title shows as "Untitled".
    row.title = prompt->title().isEmpty() ? QStringLiteral("Untitled") : prompt->title();
    row.body = prompt->bodyBytes();
    row.isPinned = prompt->isPinned();
    const QList<TagPtr>& tags = prompt->tags();
    // 6 tags give 4 chips; no tags give none and skip the reserve.
    const qsizetype shown = qMin(tags.size(), qsizetype(shownTagCount));
    if (shown > 0) {
        row.chips.reserve(shown);
        for (qsizetype i = 0; i < shown; ++i) {
            const Tag* tag = tags.at(i).get();
            // Keyed by tag pointer, so a tag shared by many prompts has its hex parsed once per
            // rebuild.
            auto color = tagColors.constFind(tag);
            if (color == tagColors.cend())
                color = tagColors.insert(tag, colorFromHex(tag->colorHex()));
            row.chips.append({tag->name(), *color});
        }
    }
    return row;
}

PromptRowLook PromptRowLook::of(const PromptRowData& row, bool selected, bool hovered, bool starHovered, bool copied) {
    PromptRowLook look;
    look.starSymbol = row.isPinned ? QStringLiteral("star.fill") : QStringLiteral("star");
    look.starToolTip = row.isPinned ? QStringLiteral("Unpin prompt") : QStringLiteral("Pin prompt to top");
    // Pinned, or with the star hovered, the star is at full opacity; otherwise at 0.5.
    look.starOpacity = row.isPinned || starHovered ? 1.0 : 0.5;
    look.showsPreview = !row.body.isEmpty();
    look.showsActions = hovered || selected;
    look.copySymbol = copied ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("doc.on.doc");
    look.copyToolTip = copied ? QStringLiteral("Copied") : QStringLiteral("Copy prompt body");
    look.actionsGreen = copied;
    // Selection wins over hover: selected and hovered gives 0.08, hovered alone gives 0.04.
    look.fillOpacity = selected ? 0.08 : hovered ? 0.04 : 0.0;
    look.borderOpacity = selected ? 0.12 : 0.0;
    return look;
}
