/*
 * Paints the rows of the quick-access list and computes their heights. sizeHint and paint both
 * start from the same per-call Metrics and the same bodyLineCount, so the height reserved for a
 * row matches what paint later fills. Each row that is not a prompt is a section header: sizeHint
 * gives it one short line, and paintHeader draws it with an optional star. A prompt row is a
 * rounded card with the arrow pinned at its top right, an elided title, up to two body lines and a
 * single line of tag chips. The chips are shrunk by fitChipWidths when they overflow.
 */
#include "QuickAccessRowDelegate.h"

#include "QuickAccessListModel.h"
#include "QuickAccessStyle.h"
#include "core/SymbolImage.h"
#include "library/ChipWidths.h"
#include "library/HexColor.h"
#include "library/PreviewLines.h"
#include "library/SemanticStyle.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

using namespace QuickAccessStyle;

namespace {

using RowKind = QuickAccessListModel::RowKind;

// Gap between a header's text and both sides of the row.
constexpr int headerPadding = 12;
constexpr int chipSpacing = 6;
constexpr int chipDotSize = 5;
constexpr int chipPadding = 6;     // before the dot and after the name
constexpr int chipNameSpacing = 4; // between the dot and the name
// A preview never shows more than two lines, so only the start of a long body is laid out.
constexpr int previewCharacters = 600;

// Cuts the body to previewCharacters (a 1000-character body keeps its first 600) and turns each
// newline into QChar::LineSeparator, so QTextLayout breaks the line there and paint can find the
// break again and replace it.
QString previewText(const QString& body) {
    QString text = body.left(previewCharacters);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

// Fonts for each part of a row, all derived from the option's font, plus two derived sizes: the
// side of the square arrow pixmap and the height of a tag chip.
struct QuickAccessRowDelegate::Metrics {
    QFont title;
    QFont body;
    QFont chip;
    QFont header;
    int arrowSize;
    int chipHeight;
};

// Built again on every call, so a change of the list's font shows at once. The header and chip
// fonts both start as caption2; only the header is made DemiBold. The arrow's side is the height
// of the title3 font, and a chip is 4 pixels taller than its font.
QuickAccessRowDelegate::Metrics QuickAccessRowDelegate::metrics(const QStyleOptionViewItem& option) const {
    Metrics m{headlineFont(option.font),
              captionFont(option.font),
              caption2Font(option.font),
              caption2Font(option.font),
              0,
              0};
    m.header.setWeight(QFont::DemiBold);
    m.arrowSize = QFontMetrics(title3Font(option.font)).height();
    m.chipHeight = QFontMetrics(m.chip).height() + 4;
    return m;
}

// Returns 0, 1 or 2 without laying the text out. For example, with a width of 400 and an average
// character width of 8, any body over 4 * 400 / 8 = 200 characters counts as two lines unmeasured.
// qMax keeps a zero average width from dividing by zero. A shorter body is measured as a single
// run, and it needs two lines only if it is wider than the width.
int QuickAccessRowDelegate::bodyLineCount(const QString& body, const QFontMetrics& metrics, int width) {
    if (body.isEmpty())
        return 0;
    // A long text or one with a line break needs both lines; only a short one is measured.
    if (body.size() > 4 * width / qMax(1, metrics.averageCharWidth()) || body.contains(QLatin1Char('\n')))
        return 2;
    return metrics.horizontalAdvance(body) > width ? 2 : 1;
}

// Header rows: a top gap of 4 (pinned) or 8, the header font's height, 2 more, and rowSpacing;
// paintHeader uses the same top gap. Prompt rows stack padding, title, optional body lines,
// optional chip line, padding and rowSpacing. For example, with a title of 20, two body lines with
// a line spacing of 16 and chips 18 high, the row is 10 + 20 + 4 + 32 + 4 + 18 + 10 + 4 = 102.
QSize QuickAccessRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const Metrics m = metrics(option);
    const auto kind = RowKind(index.data(QuickAccessListModel::KindRole).toInt());
    if (kind != RowKind::Prompt) {
        const int top = kind == RowKind::PinnedHeader ? 4 : 8;
        return QSize(option.rect.width(), top + QFontMetrics(m.header).height() + 2 + rowSpacing);
    }
    // Heights are asked for before rows have a place, so the width is the list's.
    const auto* list = qobject_cast<const QAbstractItemView*>(option.widget);
    const int rowWidth = list ? list->viewport()->width() : option.rect.width();
    // The same text width as paint's: for example, a viewport of 600 and an arrow of 24 leave 600
    // - 20 - 12 - 24 = 544.
    const int textWidth = rowWidth - 2 * rowPadding - arrowSpacing - m.arrowSize;
    int height = rowPadding + QFontMetrics(m.title).height();
    const int lines =
        bodyLineCount(index.data(QuickAccessListModel::BodyRole).toString(), QFontMetrics(m.body), textWidth);
    if (lines > 0)
        height += columnSpacing + lines * QFontMetrics(m.body).lineSpacing();
    if (index.data(QuickAccessListModel::HasTagsRole).toBool())
        height += columnSpacing + m.chipHeight;
    return QSize(rowWidth, height + rowPadding + rowSpacing);
}

void QuickAccessRowDelegate::paintHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const Metrics m = metrics(option);
    const auto kind = RowKind(index.data(QuickAccessListModel::KindRole).toInt());
    // A header is no choice, so the list hands it the disabled colours; its text is no disabled text.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    const QColor color = secondary(palette);
    const QFontMetrics fm(m.header);
    // The top offset must equal the one sizeHint adds, or the text would sit outside the height
    // reserved for it.
    QRect line(option.rect.left() + headerPadding, option.rect.top() + (kind == RowKind::PinnedHeader ? 4 : 8),
               option.rect.width() - 2 * headerPadding, fm.height());
    if (kind == RowKind::PinnedHeader) {
        // The star is as tall as the font's ascent and centred in the line; the text then starts 6
        // pixels past it.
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

void QuickAccessRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // Every path out of paint restores this save, including the early return for headers, so the
    // painter's state is left as it was found.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (RowKind(index.data(QuickAccessListModel::KindRole).toInt()) != RowKind::Prompt) {
        paintHeader(painter, option, index);
        painter->restore();
        return;
    }

    const Metrics m = metrics(option);
    const QPalette& palette = option.palette;
    const bool selected = index.data(QuickAccessListModel::SelectedRole).toBool();
    const qreal ratio = painter->device()->devicePixelRatioF();
    // The card leaves out the bottom rowSpacing, which becomes the gap between cards. The
    // half-pixel inset puts the 1-pixel pen on pixel centres, so the outline is not smeared over
    // two pixels.
    const QRectF card = QRectF(option.rect.adjusted(0, 0, 0, -rowSpacing)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(selected ? withOpacity(accent(palette), 0.3) : withOpacity(primary(palette), 0.1), 1));
    painter->setBrush(selected ? withOpacity(accent(palette), 0.15) : QColor(Qt::transparent));
    painter->drawRoundedRect(card, 8, 8);

    const QRect content = option.rect.adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding - rowSpacing);
    // QRect::right() is left + width - 1, hence the + 1 that makes the arrow end flush with the
    // content's right edge.
    painter->drawPixmap(content.right() + 1 - m.arrowSize, content.top(),
                        SymbolImage::pixmap(QStringLiteral("arrow.right.circle.fill"), m.arrowSize,
                                            selected ? primary(palette) : secondary(palette), ratio));
    const int textWidth = content.width() - arrowSpacing - m.arrowSize;
    int y = content.top();

    const QFontMetrics titleMetrics(m.title);
    painter->setFont(m.title);
    painter->setPen(primary(palette));
    painter->drawText(QRect(content.left(), y, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                      titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    y += titleMetrics.height();

    const QString body = index.data(QuickAccessListModel::BodyRole).toString();
    const QFontMetrics bodyMetrics(m.body);
    // Computed with the same function and text width rule as sizeHint, so the body gets exactly
    // the lines that were reserved.
    const int lines = bodyLineCount(body, bodyMetrics, textWidth);
    if (lines > 0) {
        y += columnSpacing;
        painter->setFont(m.body);
        painter->setPen(secondary(palette));
        const QString text = previewText(body);
        QTextLayout layout(text, m.body);
        // The loop draws whatever lines wrapLines returns, and the last of them shows everything
        // that is left.
        const QList<QTextLine> laidOut = wrapLines(layout, textWidth, lines);
        for (qsizetype i = 0; i < laidOut.size(); ++i) {
            // The last line shown takes the rest of the text, cut with an ellipsis.
            const bool last = i + 1 == laidOut.size();
            const QTextLine& line = laidOut.at(i);
            // The last line takes the text from its start to the end, and the separators in it
            // become spaces, so any further lines are folded in before eliding.
            QString shown = last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
            shown.replace(QChar::LineSeparator, QLatin1Char(' '));
            if (last)
                shown = bodyMetrics.elidedText(shown, Qt::ElideRight, textWidth);
            painter->drawText(
                QRect(content.left(), y + int(i) * bodyMetrics.lineSpacing(), textWidth, bodyMetrics.lineSpacing()),
                // Not clipped to the line's box: descenders and underscores reach below it in some fonts.
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, shown);
        }
        // Advances by the count of lines reserved, not the count drawn, so the chips land where
        // sizeHint expects them.
        y += lines * bodyMetrics.lineSpacing();
    }

    const QVariantList tags = index.data(QuickAccessListModel::TagsRole).toList();
    if (!tags.isEmpty()) {
        y += columnSpacing;
        const QFontMetrics chipMetrics(m.chip);
        painter->setFont(m.chip);
        // Chips keep one line: when they do not all fit, the widest are shrunk and their names elided.
        const int frame = chipPadding + chipDotSize + chipNameSpacing + chipPadding;
        QList<int> natural;
        for (const QVariant& value : tags)
            natural.append(frame +
                           chipMetrics.horizontalAdvance(value.toMap().value(QStringLiteral("name")).toString()));
        // Passes the natural widths, the room available, the spacing and a minimum width of the
        // frame plus "W…". The loop reads one width from the result for each tag.
        const QList<int> widths = fitChipWidths(natural, textWidth, chipSpacing,
                                                frame + chipMetrics.horizontalAdvance(QStringLiteral("W\u2026")));
        painter->save();
        // Clipped to the text column and the chip height, so chips that still overflow are cut
        // before they reach the arrow.
        painter->setClipRect(QRect(content.left(), y, textWidth, m.chipHeight));
        int x = content.left();
        for (qsizetype i = 0; i < tags.size(); ++i) {
            const QVariantMap tag = tags.at(i).toMap();
            const QString name = tag.value(QStringLiteral("name")).toString();
            const int width = widths.at(i);
            const int nameRoom = width - frame;
            const QRectF chip(x, y, width, m.chipHeight);
            painter->setPen(Qt::NoPen);
            painter->setBrush(withOpacity(primary(palette), 0.06));
            // The radius is half the height, so the chip's ends are semicircles.
            painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
            painter->setBrush(colorFromHex(tag.value(QStringLiteral("colorHex")).toString()));
            painter->drawEllipse(
                QRectF(x + chipPadding, chip.center().y() - chipDotSize / 2.0, chipDotSize, chipDotSize));
            painter->setPen(primary(palette));
            // The extra pixel of width, together with TextDontClip, keeps the last glyph of a name
            // that just fits from being cut off.
            painter->drawText(QRectF(x + chipPadding + chipDotSize + chipNameSpacing, y, nameRoom + 1, m.chipHeight),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                              // Only a shrunk chip's name is cut: rounding must not elide a name that fits.
                              width < natural.at(i) ? chipMetrics.elidedText(name, Qt::ElideRight, nameRoom) : name);
            // The next chip starts after this chip's fitted width plus chipSpacing.
            x += width + chipSpacing;
        }
        painter->restore();
    }
    painter->restore();
}
