/*
 * Draws each prompt card and tells which part of a card lies under a point. paint, partAt and
 * sizeHint all go through metrics (sizes taken from the list's font, cached while it stays the
 * same) and geometry (one card's rectangles), and geometry takes its texts from laidOutTexts,
 * which keeps them by prompt id until the width, fonts, title, body or chip names change. fade
 * keeps, per prompt id and channel, a timed transition toward each state; while one is under way
 * during painting, the single-shot frame timer emits repaintRequested after 16 ms so the list
 * draws again. Both caches are emptied whole when a new id arrives while they hold more than 512
 * ids. setHover sets which card and star are pointed at, and look and paint both read it.
 */
#include "ui/library/PromptRowDelegate.h"

#include "logic/library/ChipWidths.h"
#include "logic/library/PromptListModel.h"
#include "logic/library/PromptRowData.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/library/PreviewLines.h"

#include <QAbstractItemView>
#include <QEasingCurve>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

constexpr int verticalPadding = 10;
constexpr int horizontalPadding = 8;
constexpr int stackSpacing = 8;  // between the text column, the spacer and the buttons
constexpr int columnSpacing = 8; // between title, preview and chips
constexpr int spacerMinimum = 8;
constexpr int titleSpacing = 8; // between the title and the star
constexpr int starSize = 13;
constexpr int actionIconSize = 14;
constexpr int chipSpacing = 6;
constexpr int chipDotSize = 6;
constexpr int chipHorizontalPadding = 8;
constexpr int chipVerticalPadding = 3;
constexpr int previewLineCount = 2;
constexpr qreal cornerRadius = 8;
constexpr int actionsTravel = 14; // how far the buttons move in from the trailing edge
// About sixty frames a second while a fade runs.
constexpr int frameMilliseconds = 16;
// Once a cache holds more than this many prompt ids, the next new id empties it whole rather than
// removing one entry.
constexpr int pruneThreshold = 512;

// The least of a name a shrunk chip still shows.
QString shortestName() {
    // Its measured width plus the chip frame is the least width fitChipWidths is given in paint
    // for a shrunk chip.
    return QStringLiteral("W") + QChar(0x2026);
}

// Each line break becomes a space so an elided title stays on one line: "Draft\nTwo" becomes
// "Draft Two".
QString oneLine(QString text) {
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

// Sizes derived from one list font; cached in m_metrics and rebuilt only when the option's font
// differs.
struct PromptRowDelegate::Metrics {
    QFont title;
    QFont body;
    QFont chip;
    int titleHeight;
    int bodyLineSpacing;
    int chipHeight;
    int cardHeight;
};

// One card's rectangles in view coordinates, built afresh for every paint and partAt call; its
// texts are copies from the Texts cache.
struct PromptRowDelegate::Geometry {
    QRectF card;
    QRect stack; // the text column and the buttons, centred in the card
    QRect title;
    PromptRowTextLine titleText;
    QRect star;
    QList<PromptRowTextLine> bodyLines;
    QList<PromptRowTextLine> chipNames;
    QRect body;
    int chipsTop = 0;
    int textWidth = 0;
    QRect edit;
    QRect copy;
    QList<int> chipWidths; // each chip's natural width
    int shortestChipName = 0;
};

PromptRowDelegate::~PromptRowDelegate() = default;

PromptRowDelegate::PromptRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {
    // The time base for every fade's start and for "now" in fade.
    m_clock.start();
    // fade starts it only when it is not already running, so many cards fading in one paint give
    // one repaint request per frame.
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameMilliseconds);
    connect(&m_frame, &QTimer::timeout, this, &PromptRowDelegate::repaintRequested);
}

const PromptRowDelegate::Metrics& PromptRowDelegate::metrics(const QStyleOptionViewItem& option) const {
    // Asked for several times for every card drawn, and the same while the list's font is.
    if (m_metrics && m_metricsFont == option.font)
        return *m_metrics;
    // The title uses the body style in demi-bold, the preview and chips the caption style; the
    // heights start at zero and are filled below.
    Metrics m{textStyleFont(option.font, TextStyle::Body, QFont::DemiBold),
              textStyleFont(option.font, TextStyle::Caption),
              textStyleFont(option.font, TextStyle::Caption),
              0,
              0,
              0,
              0};
    m.titleHeight = QFontMetrics(m.title).height();
    m.bodyLineSpacing = QFontMetrics(m.body).lineSpacing();
    m.chipHeight = QFontMetrics(m.chip).height() + 2 * chipVerticalPadding;
    // The tallest card: a title, two preview lines and the chips.
    const int content =
        m.titleHeight + columnSpacing + previewLineCount * m.bodyLineSpacing + columnSpacing + m.chipHeight;
    // Example: title height 17, line spacing 15, chip font height 14 (chip 20) give 17+8+30+8+20 =
    // 83, plus 20 of padding = 103, above the floor of 80.
    m.cardHeight = std::max(minimumCardHeight, content + 2 * verticalPadding);
    m_metrics = std::make_unique<Metrics>(m);
    m_metricsFont = option.font;
    return *m_metrics;
}

QSize PromptRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    const Metrics& m = metrics(option);
    // Every row gets the same height whatever its content; the gap is split, half above the card
    // (geometry adds cardGap / 2) and half below.
    return {option.rect.width(), m.cardHeight + cardGap};
}

namespace {

// Compares only the names, in order; lists of different lengths are unequal under the
// four-iterator std::equal.
bool sameChipNames(const QList<PromptRowData::Chip>& a, const QList<PromptRowData::Chip>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const PromptRowData::Chip& x, const PromptRowData::Chip& y) { return x.name == y.name; });
}

} // namespace

const PromptRowDelegate::Texts& PromptRowDelegate::laidOutTexts(const Metrics& m, const PromptRowData& row,
                                                                int textWidth) const {
    // Typing in the search field keeps many cards in sight: their texts are laid out once.
    auto found = m_texts.find(row.id);
    // Every input of the layout must match for a hit; textWidth changes when a card's buttons show
    // or hide, so hovering a card lays its texts out again.
    if (found != m_texts.end() && found->textWidth == textWidth && found->title == row.title &&
        found->body == row.body && found->titleFont == m.title && found->bodyFont == m.body &&
        found->chipFont == m.chip && sameChipNames(found->chips, row.chips))
        return *found;
    // An id already cached keeps its entry and has it overwritten below; only a new id can trigger
    // the clearing.
    if (found == m_texts.end()) {
        if (m_texts.size() > pruneThreshold)
            m_texts.clear();
        found = m_texts.insert(row.id, {});
    }
    Texts& texts = *found;
    texts.textWidth = textWidth;
    texts.title = row.title;
    texts.body = row.body;
    texts.titleFont = m.title;
    texts.bodyFont = m.body;
    texts.chipFont = m.chip;
    texts.chips = row.chips;
    texts.bodyLines.clear();
    // Asks previewLines for up to two lines of the body's plain text at the column width.
    for (const QString& line : previewLines(row.body.toText(), m.body, textWidth, previewLineCount))
        texts.bodyLines.append(PromptRowTextLine(line, m.body));
    const QFontMetrics titleMetrics(m.title);
    // Room left beside the star and its spacing on both sides: a column of 300 leaves 300-8-13-8 =
    // 271; never below 0.
    const int titleRoom = std::max(0, textWidth - titleSpacing - starSize - titleSpacing);
    const QFontMetrics chipMetrics(m.chip);
    // Padding on both sides, the dot and the gap after it: 8+6+6+8 = 28, so a name 40 wide gives a
    // natural chip width of 68.
    const int frame = chipHorizontalPadding + chipDotSize + chipSpacing + chipHorizontalPadding;
    texts.chipWidths.clear();
    texts.chipNames.clear();
    for (const PromptRowData::Chip& chip : row.chips) {
        texts.chipWidths.append(frame + chipMetrics.horizontalAdvance(chip.name));
        texts.chipNames.append(PromptRowTextLine(chip.name, m.chip));
    }
    texts.shortestChipName = chipMetrics.horizontalAdvance(shortestName());
    const QString titleText = titleMetrics.elidedText(oneLine(row.title), Qt::ElideRight, titleRoom);
    texts.titleText = PromptRowTextLine(titleText, m.title);
    // Capped at the room, so the star placed after the title never passes it.
    texts.titleWidth = std::min(titleRoom, titleMetrics.horizontalAdvance(titleText));
    return texts;
}

PromptRowDelegate::Geometry PromptRowDelegate::geometry(const QStyleOptionViewItem& option, const PromptRowData& row,
                                                        bool actionsShown) const {
    const Metrics& m = metrics(option);
    Geometry g;
    // Inset by listInset on both sides and pushed down by half the gap, matching the gap counted
    // in sizeHint.
    const QRect cardRect(option.rect.left() + listInset, option.rect.top() + cardGap / 2,
                         option.rect.width() - 2 * listInset, m.cardHeight);
    // The half-pixel inset puts the 1-pixel border on pixel centres under antialiasing.
    g.card = QRectF(cardRect).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRect content = cardRect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
    const int actionsWidth = 2 * actionSize + stackSpacing;
    // Example: a 400-wide row gives a 380 card and 364 of content; without buttons 364-8-8 = 348,
    // with them (2*28+8 = 64) another 72 less, 276.
    g.textWidth =
        std::max(0, content.width() - stackSpacing - spacerMinimum - (actionsShown ? stackSpacing + actionsWidth : 0));

    const Texts& texts = laidOutTexts(m, row, g.textWidth);
    g.bodyLines = texts.bodyLines;
    g.chipNames = texts.chipNames;
    g.chipWidths = texts.chipWidths;
    g.shortestChipName = texts.shortestChipName;

    // Counts only the parts present, so a card without preview or chips centres a shorter stack.
    int contentHeight = m.titleHeight;
    if (!g.bodyLines.isEmpty())
        contentHeight += columnSpacing + int(g.bodyLines.size()) * m.bodyLineSpacing;
    if (!row.chips.isEmpty())
        contentHeight += columnSpacing + m.chipHeight;
    const int stackHeight = std::max(contentHeight, actionsShown ? actionSize : 0);
    g.stack = QRect(content.left(), content.top() + (content.height() - stackHeight) / 2, content.width(), stackHeight);

    int y = g.stack.top();
    const QFontMetrics titleMetrics(m.title);
    g.titleText = texts.titleText;
    g.title = QRect(content.left(), y, texts.titleWidth, m.titleHeight);
    // The star sits on the title's baseline, centred on its capitals.
    const qreal capitalsMiddle = y + titleMetrics.ascent() - titleMetrics.capHeight() / 2.0;
    // Placed after the title's own width, not its room, so the star follows a short title.
    g.star = QRect(g.title.right() + 1 + titleSpacing, qRound(capitalsMiddle - starSize / 2.0), starSize, starSize);
    y += m.titleHeight;
    if (!g.bodyLines.isEmpty()) {
        y += columnSpacing;
        g.body = QRect(content.left(), y, g.textWidth, int(g.bodyLines.size()) * m.bodyLineSpacing);
        y += g.body.height();
    }
    if (!row.chips.isEmpty())
        g.chipsTop = y + columnSpacing;

    // Copy sits in the top right corner of the stack; Edit one button and a spacing to its left.
    g.copy = QRect(content.right() + 1 - actionSize, g.stack.top(), actionSize, actionSize);
    g.edit = g.copy.translated(-(actionSize + stackSpacing), 0);
    return g;
}

qreal PromptRowDelegate::fade(const QUuid& id, Channel channel, bool target) const {
    // Indexed in Channel order; Pinned fades over 200 ms, the rest over 150 ms.
    static const std::array<int, ChannelCount> durations{150, 150, 200, 150, 150, 150};
    auto found = m_fades.find(id);
    if (found == m_fades.end()) {
        if (m_fades.size() > pruneThreshold)
            m_fades.clear();
        found = m_fades.insert(id, {});
    }
    Fade& f = found->at(size_t(channel));
    const qint64 now = m_clock.elapsed();
    if (!f.known) {
        // A card drawn for the first time shows its state as it is.
        f = {true, target, target ? 1.0 : 0.0, now - durations[size_t(channel)]};
        return target ? 1.0 : 0.0;
    }
    // InOutQuad eases progress from `from` toward the target: 75 ms into a 150 ms fade gives 0.5,
    // so a fade from 0 reads 0.5.
    const auto valueAt = [&](qint64 time) {
        const qreal progress = std::clamp(qreal(time - f.start) / durations[size_t(channel)], 0.0, 1.0);
        const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
        return f.from + ((f.target ? 1.0 : 0.0) - f.from) * eased;
    };
    if (f.target != target) {
        // A target that flips mid-fade starts from the value reached so far, so a hover leaving at
        // 0.7 fades down from 0.7 without a jump.
        f = {true, target, m_animated ? valueAt(now) : (target ? 1.0 : 0.0), now};
    }
    // With fades off the state is still recorded above, but the target value is returned at once.
    if (!m_animated)
        return target ? 1.0 : 0.0;
    const qreal value = valueAt(now);
    // The frame timer is asked for only while this fade's time has not run out; each later paint
    // asks again.
    if (now - f.start < durations[size_t(channel)] && !m_frame.isActive())
        m_frame.start();
    return value;
}

PromptRowLook PromptRowDelegate::look(const QModelIndex& index) const {
    const auto* model = qobject_cast<const PromptListModel*>(index.model());
    const PromptRowData* row = model ? model->rowData(index) : nullptr;
    // A model that is not a PromptListModel, or has no row for the index, gives the default look.
    if (!row)
        return {};
    // A null hovered id matches no card.
    const bool hovered = !m_hoveredId.isNull() && row->id == m_hoveredId;
    return PromptRowLook::of(*row, index.data(PromptListModel::SelectedRole).toBool(), hovered,
                             hovered && m_starHovered, index.data(PromptListModel::CopiedRole).toBool());
}

void PromptRowDelegate::setHover(const QUuid& id, bool onStar) {
    m_hoveredId = id;
    // The star counts as hovered only while some card is.
    m_starHovered = !id.isNull() && onStar;
}

void PromptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const PromptListModel*>(index.model());
    const PromptRowData* row = model ? model->rowData(index) : nullptr;
    if (!row)
        return;
    const bool selected = index.data(PromptListModel::SelectedRole).toBool();
    const bool copied = index.data(PromptListModel::CopiedRole).toBool();
    const bool hovered = !m_hoveredId.isNull() && row->id == m_hoveredId;
    const PromptRowLook look = PromptRowLook::of(*row, selected, hovered, hovered && m_starHovered, copied);

    // Every channel is advanced on each paint, so a state change starts its fade the first time
    // the card is drawn after it.
    const qreal hoverValue = fade(row->id, Hover, hovered);
    const qreal selectedValue = fade(row->id, Selected, selected);
    const qreal copiedValue = fade(row->id, Copied, copied);
    const qreal starHoverValue = fade(row->id, StarHover, hovered && m_starHovered);
    const qreal pinnedValue = fade(row->id, Pinned, row->isPinned);
    const qreal actionsValue = fade(row->id, Actions, look.showsActions);

    const Metrics& m = metrics(option);
    // The column narrows as soon as the buttons are due; only their drawing fades.
    const Geometry g = geometry(option, *row, look.showsActions);
    const QPalette& palette = option.palette;
    const QColor primary = toneColor(palette, Tone::Primary);
    const QColor secondary = toneColor(palette, Tone::Secondary);
    const QColor green = toneColor(palette, Tone::Green);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // The card: the hover fill gives way to the stronger selected fill and its border.
    const qreal fill = selectedValue * 0.08 + (1.0 - selectedValue) * hoverValue * 0.04;
    // Most cards are neither: nothing to fill or outline.
    if (fill > 0 || selectedValue > 0) {
        // Example: fully selected gives fill 0.08; hovered only 0.04; a selection halfway in on a
        // hovered card 0.04 + 0.5*0.04 = 0.06.
        painter->setPen(selectedValue > 0 ? QPen(withOpacity(primary, 0.12 * selectedValue), 1) : Qt::NoPen);
        painter->setBrush(fill > 0 ? withOpacity(primary, fill) : QColor(Qt::transparent));
        painter->drawRoundedRect(g.card, cornerRadius, cornerRadius);
    }

    painter->setFont(m.title);
    painter->setPen(primary);
    g.titleText.draw(*painter, g.title);

    // The star: full secondary when pinned or pointed at, half otherwise; the two shapes cross-fade.
    const qreal unpinnedOpacity = 0.5 + 0.5 * starHoverValue;
    // The filled and the outlined star cross-fade by the pinned value, their opacities summing to
    // one.
    if (pinnedValue > 0) {
        painter->setOpacity(pinnedValue);
        SymbolImage::paint(*painter, g.star, QStringLiteral("star.fill"), secondary);
    }
    if (pinnedValue < 1) {
        painter->setOpacity(1.0 - pinnedValue);
        // The outline runs from half opacity to full as the pointer reaches the star.
        SymbolImage::paint(*painter, g.star, QStringLiteral("star"), withOpacity(secondary, unpinnedOpacity));
    }
    painter->setOpacity(1.0);

    if (!g.bodyLines.isEmpty()) {
        painter->setFont(m.body);
        painter->setPen(secondary);
        // Not clipped to the line's box: descenders and underscores reach below it in some fonts.
        for (qsizetype i = 0; i < g.bodyLines.size(); ++i)
            g.bodyLines.at(i).draw(*painter, QRect(g.body.left(), g.body.top() + int(i) * m.bodyLineSpacing,
                                                   g.body.width(), m.bodyLineSpacing));
    }

    if (!row->chips.isEmpty()) {
        const QFontMetrics chipMetrics(m.chip);
        painter->setFont(m.chip);
        // Chips line up under the preview, or under the title when there is none.
        const int left = g.body.isValid() ? g.body.left() : g.title.left();
        // Chips keep one line: when they do not all fit, the widest are shrunk and their names elided.
        const int frame = chipHorizontalPadding + chipDotSize + chipSpacing + chipHorizontalPadding;
        const QList<int>& natural = g.chipWidths;
        // fitChipWidths gets the natural widths, the column width, the spacing and the least width
        // a chip may shrink to.
        const QList<int> widths = fitChipWidths(natural, g.textWidth, chipSpacing, frame + g.shortestChipName);
        painter->save();
        // Chips past the column's end are cut off rather than spilling under the buttons.
        painter->setClipRect(QRect(left, g.chipsTop, g.textWidth, m.chipHeight));
        int x = left;
        for (qsizetype i = 0; i < row->chips.size(); ++i) {
            const PromptRowData::Chip& chip = row->chips.at(i);
            const int width = widths.at(i);
            const QRectF capsule(x, g.chipsTop, width, m.chipHeight);
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(primary, 0.06));
            painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            painter->setBrush(chip.color);
            painter->drawEllipse(
                QRectF(x + chipHorizontalPadding, capsule.center().y() - chipDotSize / 2.0, chipDotSize, chipDotSize));
            painter->setPen(primary);
            const int nameRoom = width - frame;
            // One pixel wider than the room, with TextDontClip, so a name drawn whole is not
            // trimmed by rounding.
            const QRectF nameBox(x + chipHorizontalPadding + chipDotSize + chipSpacing, g.chipsTop, nameRoom + 1,
                                 m.chipHeight);
            // Only a shrunk chip's name is cut: rounding must not elide a name that fits.
            if (width < natural.at(i))
                painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                                  chipMetrics.elidedText(chip.name, Qt::ElideRight, nameRoom));
            else
                g.chipNames.at(i).draw(*painter, nameBox);
            // Chips sit side by side with the chip spacing between them.
            x += width + chipSpacing;
        }
        painter->restore();
    }

    // The buttons fade in from the trailing edge; the copied state turns every icon green.
    if (actionsValue > 0) {
        painter->setOpacity(actionsValue);
        // The buttons slide in from 14 px right: at half faded in they sit 7 px from their place.
        painter->translate((1.0 - actionsValue) * actionsTravel, 0);
        const QColor iconColor = mix(secondary, green, copiedValue);
        const QColor circle = withOpacity(primary, 0.06);
        painter->setPen(Qt::NoPen);
        painter->setBrush(circle);
        painter->drawEllipse(QRectF(g.edit));
        // The copy button's circle shifts toward a pale green as the copied state fades in.
        painter->setBrush(mix(circle, withOpacity(green, 0.15), copiedValue));
        painter->drawEllipse(QRectF(g.copy));
        const auto iconRect = [](const QRect& button) {
            return QRectF(button.center().x() + 0.5 - actionIconSize / 2.0,
                          button.center().y() + 0.5 - actionIconSize / 2.0, actionIconSize, actionIconSize);
        };
        SymbolImage::paint(*painter, iconRect(g.edit), QStringLiteral("pencil"), iconColor);
        // The copy and checkmark icons cross-fade, each times the buttons' own opacity.
        if (copiedValue < 1) {
            painter->setOpacity(actionsValue * (1.0 - copiedValue));
            SymbolImage::paint(*painter, iconRect(g.copy), QStringLiteral("doc.on.doc"), iconColor);
        }
        if (copiedValue > 0) {
            painter->setOpacity(actionsValue * copiedValue);
            SymbolImage::paint(*painter, iconRect(g.copy), QStringLiteral("checkmark.circle.fill"), iconColor);
        }
    }
    painter->restore();
}

// Uses the same look and geometry as paint, so hit areas match what is drawn; the buttons are
// tested before the star.
PromptRowDelegate::Part PromptRowDelegate::partAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                  const QPoint& position) const {
    const auto* model = qobject_cast<const PromptListModel*>(index.model());
    const PromptRowData* row = model ? model->rowData(index) : nullptr;
    if (!row)
        return Part::None;
    const bool showsActions = look(index).showsActions;
    const Geometry g = geometry(option, *row, showsActions);
    // The inset and the gap between cards belong to no part.
    if (!g.card.contains(position))
        return Part::None;
    if (showsActions && g.edit.contains(position))
        return Part::Edit;
    if (showsActions && g.copy.contains(position))
        return Part::Copy;
    // The star's hit area grows by 4 px on every side, from 13 to 21 px square.
    if (g.star.adjusted(-4, -4, 4, 4).contains(position))
        return Part::Star;
    return Part::Card;
}

QString PromptRowDelegate::toolTip(const QModelIndex& index, Part part) const {
    const PromptRowLook rowLook = look(index);
    switch (part) {
    case Part::Star:
        return rowLook.starToolTip;
    case Part::Edit:
        return QStringLiteral("Edit");
    case Part::Copy:
        return rowLook.copyToolTip;
    case Part::None:
    case Part::Card:
        break;
    }
    return {};
}

bool PromptRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // Events other than tooltips go to the base delegate.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = toolTip(index, partAt(option, index, event->pos()));
    // An empty text hides any tip shown and returns true, so the base never shows a tooltip of its
    // own.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip is tied to the viewport, where the cards are drawn.
    QToolTip::showText(event->globalPos(), text, view->viewport());
    return true;
}
