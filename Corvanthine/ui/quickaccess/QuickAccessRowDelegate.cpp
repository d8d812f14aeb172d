/*
 * Paints the quick-access list: header rows as a line of text, with a star for the pinned header,
 * and prompt rows as a rounded card holding a title, up to two body lines and one line of tag
 * chips. sizeHint() and paint() both take their metrics and body line counts from the shared
 * QuickAccessRowHeights, so a row's height matches what is drawn in it. The text layouts of a
 * prompt row are cached per Prompt address. An entry is reused only while its width, title, body
 * bytes, chip names and fonts are all unchanged.
 */
#include "ui/quickaccess/QuickAccessRowDelegate.h"

#include "logic/library/ChipWidths.h"
#include "logic/prompts/HexColor.h"
#include "logic/prompts/Prompt.h"
#include "logic/quickaccess/QuickAccessListModel.h"
#include "logic/quickaccess/QuickAccessViewModel.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/library/PreviewLines.h"
#include "ui/quickaccess/QuickAccessRowHeights.h"
#include "ui/quickaccess/QuickAccessStyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace QuickAccessStyle;

namespace {

using RowKind = QuickAccessListModel::RowKind;
using Metrics = QuickAccessRowMetrics;

constexpr int chipSpacing = 6;
constexpr int chipDotSize = 5;
constexpr int chipPadding = 6;     // before the dot and after the name
constexpr int chipNameSpacing = 4; // between the dot and the name
// 6 + 5 + 4 + 6 = 21 pixels: all of a chip's width except its name.
constexpr int chipFrame = chipPadding + chipDotSize + chipNameSpacing + chipPadding;
// A preview never shows more than two lines, so only the start of a long body is laid out.
constexpr int previewCharacters = 600;
// The texts of this many rows are kept at most.
constexpr qsizetype keptTexts = 512;

QString previewText(const QString& body) {
    QString text = body.left(previewCharacters);
    // A line separator makes QTextLayout break the line there, so the preview keeps the body's own
    // line breaks.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// The lines of a body a row shows: wrapped to the width, the last one taking the rest of the text,
// cut with an ellipsis.
QStringList shownBodyLines(const QString& body, const QFont& font, int width, int lineCount) {
    const QString text = previewText(body);
    QTextLayout layout(text, font);
    // Yields the lines wrapLines makes from this text at this width and count.
    const QList<QTextLine> laidOut = wrapLines(layout, width, lineCount);
    QStringList shown;
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        const bool last = i + 1 == laidOut.size();
        const QTextLine& line = laidOut.at(i);
        // The last line takes all the text from its start, not just its laid-out length, so the
        // elision below shows that more follows. For example, with two lines over a 300-character
        // body, the second gets everything from its start to the end and is cut to the width with
        // "…".
        QString lineText = last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
        // Breaks that fall inside the shown text become spaces: a line separator inside the elided
        // last line shows as a blank.
        lineText.replace(QChar::LineSeparator, QLatin1Char(' '));
        shown.append(last ? QFontMetrics(font).elidedText(lineText, Qt::ElideRight, width) : lineText);
    }
    return shown;
}

} // namespace

QuickAccessRowDelegate::QuickAccessRowDelegate(const QuickAccessRowHeights& heights, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_heights(heights) {}

QSize QuickAccessRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Metrics& m = m_heights.metrics();
    const auto kind = RowKind(index.data(QuickAccessListModel::KindRole).toInt());
    if (kind != RowKind::Prompt)
        return QSize(option.rect.width(), m.headerHeight(kind == RowKind::PinnedHeader));
    // Heights are asked for before rows have a place, so the width is the list's.
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    // Example: for a viewport 680 wide, the body lines are counted at m.textWidth(680) even when
    // option.rect is still empty.
    const int rowWidth = list ? list->viewport()->width() : option.rect.width();
    const int lines =
        m_heights.bodyLines().count(index.data(QuickAccessListModel::BodyRole).toString(), m.textWidth(rowWidth));
    // 0, 1 or 2 body lines, with or without the chip line, decide the prompt row's height.
    return QSize(rowWidth, m.promptRowHeight(lines, index.data(QuickAccessListModel::HasTagsRole).toBool()));
}

void QuickAccessRowDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const Metrics& m = m_heights.metrics();
    const auto kind = RowKind(index.data(QuickAccessListModel::KindRole).toInt());
    // A header is no choice, so the list hands it the disabled colours; its text is no disabled text.
    QPalette palette = option.palette;
    // The Active group gives the header its normal secondary colour rather than the greyed one.
    palette.setCurrentColorGroup(QPalette::Active);
    const QColor color = secondary(palette);
    const QFontMetrics fm(m.header);
    QRect line(option.rect.left() + Metrics::headerPadding,
               option.rect.top() + Metrics::headerTop(kind == RowKind::PinnedHeader),
               option.rect.width() - 2 * Metrics::headerPadding, fm.height());
    if (kind == RowKind::PinnedHeader) {
        // The star is as tall as the font's ascent and centred in the line; the text then starts
        // size + 6 pixels further right.
        const int size = fm.ascent();
        painter->drawPixmap(
            line.left(), line.top() + (line.height() - size) / 2,
            SymbolImage::pixmap(QStringLiteral("star.fill"), size, color, painter->device()->devicePixelRatioF()));
        line.setLeft(line.left() + size + 6);
    }
    painter->setFont(m.header);
    painter->setPen(color);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, index.data().toString());
}

const QuickAccessRowDelegate::Texts& QuickAccessRowDelegate::laidOutTexts(const Prompt& prompt, const QString& title,
                                                                          const QStringList& chipNames,
                                                                          int textWidth) const {
    const Metrics& m = m_heights.metrics();
    auto found = m_texts.find(&prompt);
    // Any difference in width, title, body, chips or fonts lays the texts out again in the same
    // entry.
    if (found != m_texts.end() && found->textWidth == textWidth && found->title == title &&
        found->body == prompt.bodyBytes() && found->chipNames == chipNames && found->titleFont == m.title &&
        found->bodyFont == m.body && found->chipFont == m.chip)
        return *found;
    if (found == m_texts.end()) {
        // At 512 entries the whole cache is cleared at once rather than one entry dropped; the
        // rows then rebuild their layouts as they are painted.
        if (m_texts.size() >= keptTexts)
            m_texts.clear();
        found = m_texts.insert(&prompt, {});
    }
    Texts& texts = *found;
    // Resetting is needed because the lists below are appended to, and would otherwise keep the
    // lines of the previous layout.
    texts = Texts();
    texts.textWidth = textWidth;
    texts.title = title;
    texts.body = prompt.bodyBytes();
    texts.chipNames = chipNames;
    texts.titleFont = m.title;
    texts.bodyFont = m.body;
    texts.chipFont = m.chip;
    texts.titleLine = PromptRowTextLine(QFontMetrics(m.title).elidedText(title, Qt::ElideRight, textWidth), m.title);
    const QString body = prompt.body();
    // An empty body counts 0 lines, and no body line is laid out.
    const int lines = m_heights.bodyLines().count(body, textWidth);
    if (lines > 0) {
        for (const QString& line : shownBodyLines(body, m.body, textWidth, lines))
            texts.bodyLines.append(PromptRowTextLine(line, m.body));
    }
    const QFontMetrics chipMetrics(m.chip);
    for (const QString& name : chipNames) {
        // A chip's natural width is its frame plus its name; a name 40 pixels wide gives 61.
        texts.chipWidths.append(chipFrame + chipMetrics.horizontalAdvance(name));
        texts.chipLines.append(PromptRowTextLine(name, m.chip));
    }
    // The width of a chip showing one wide letter and an ellipsis, passed to fitChipWidths as the
    // least a chip may shrink to.
    texts.shortestChip = chipFrame + chipMetrics.horizontalAdvance(QStringLiteral("W\u2026"));
    return texts;
}

void QuickAccessRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const auto* model = qobject_cast<const QuickAccessListModel*>(index.model());
    const PromptPtr prompt = model ? model->viewModel().promptAt(model->promptIndexOfRow(index.row())) : nullptr;
    // Rows with no prompt behind them are header rows, painted as text. A prompt row whose prompt
    // cannot be found paints nothing.
    if (!prompt) {
        if (RowKind(index.data(QuickAccessListModel::KindRole).toInt()) != RowKind::Prompt)
            paintHeader(painter, option, index);
        painter->restore();
        return;
    }

    const Metrics& m = m_heights.metrics();
    const QPalette& palette = option.palette;
    const bool selected = index.data(QuickAccessListModel::SelectedRole).toBool();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The row's spacing is left below the card, and the half-pixel inset puts the 1-pixel outline
    // on pixel centres so it stays sharp.
    const QRectF card = QRectF(option.rect.adjusted(0, 0, 0, -Metrics::rowSpacing)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(selected ? withOpacity(accent(palette), 0.3) : withOpacity(primary(palette), 0.1), 1));
    painter->setBrush(selected ? withOpacity(accent(palette), 0.15) : QColor(Qt::transparent));
    painter->drawRoundedRect(card, 8, 8);

    const QRect content = option.rect.adjusted(Metrics::rowPadding, Metrics::rowPadding, -Metrics::rowPadding,
                                               -Metrics::rowPadding - Metrics::rowSpacing);
    // The arrow sits at the top right of the content area, in the primary colour when selected.
    painter->drawPixmap(content.right() + 1 - m.arrowSize, content.top(),
                        SymbolImage::pixmap(QStringLiteral("arrow.right.circle.fill"), m.arrowSize,
                                            selected ? primary(palette) : secondary(palette), ratio));
    const int textWidth = m.textWidth(option.rect.width());
    const QVariantList tags = index.data(QuickAccessListModel::TagsRole).toList();
    QStringList chipNames;
    for (const QVariant& tag : tags)
        chipNames.append(tag.toMap().value(QStringLiteral("name")).toString());
    // The title comes from the index's display text, the chip names from each tag's "name".
    const Texts& texts = laidOutTexts(*prompt, index.data().toString(), chipNames, textWidth);
    int y = content.top();

    painter->setFont(m.title);
    painter->setPen(primary(palette));
    texts.titleLine.draw(*painter, QRect(content.left(), y, textWidth, m.titleHeight));
    // The body starts below the title, after the column spacing.
    y += m.titleHeight;

    if (!texts.bodyLines.isEmpty()) {
        y += Metrics::columnSpacing;
        painter->setFont(m.body);
        painter->setPen(secondary(palette));
        // Not clipped to the line's box: descenders and underscores reach below it in some fonts.
        for (qsizetype i = 0; i < texts.bodyLines.size(); ++i)
            texts.bodyLines.at(i).draw(
                *painter, QRect(content.left(), y + int(i) * m.bodyLineSpacing, textWidth, m.bodyLineSpacing));
        // Moves y past however many body lines were drawn, 1 or 2, for the chip line.
        y += int(texts.bodyLines.size()) * m.bodyLineSpacing;
    }

    if (!tags.isEmpty()) {
        y += Metrics::columnSpacing;
        const QFontMetrics chipMetrics(m.chip);
        painter->setFont(m.chip);
        // Chips keep one line: when they do not all fit, the widest are shrunk and their names elided.
        const QList<int>& natural = texts.chipWidths;
        // Chips that fit at their natural widths keep them; otherwise the widest are narrowed, not
        // below shortestChip.
        const QList<int> widths = fitChipWidths(natural, textWidth, chipSpacing, texts.shortestChip);
        painter->save();
        // Clipping to the chip line cuts off anything that still runs past the text width.
        painter->setClipRect(QRect(content.left(), y, textWidth, m.chipHeight));
        int x = content.left();
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const int width = widths.at(i);
            // For a chip narrowed to 50 pixels this leaves 29 for the name.
            const int nameRoom = width - chipFrame;
            const QRectF chip(x, y, width, m.chipHeight);
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(primary(palette), 0.06));
            painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
            painter->setBrush(colorFromHex(tags.at(i).toMap().value(QStringLiteral("colorHex")).toString()));
            // The dot is centred vertically, 6 pixels in from the chip's left edge.
            painter->drawEllipse(
                QRectF(x + chipPadding, chip.center().y() - chipDotSize / 2.0, chipDotSize, chipDotSize));
            painter->setPen(primary(palette));
            const QRectF nameBox(x + chipPadding + chipDotSize + chipNameSpacing, y, nameRoom + 1, m.chipHeight);
            // Only a shrunk chip's name is cut: rounding must not elide a name that fits.
            if (width < natural.at(i))
                painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                                  chipMetrics.elidedText(chipNames.at(i), Qt::ElideRight, nameRoom));
            else
                texts.chipLines.at(i).draw(*painter, nameBox);
            // Each chip starts 6 pixels after the previous one.
            x += width + chipSpacing;
        }
        // Drops the chip clip; the outer restore then undoes the row's font, pen and brush.
        painter->restore();
    }
    painter->restore();
}
