/*
 * Builds a segmented choice control from a widget that paints the rounded track and a QButtonGroup
 * that keeps the choice exclusive and maps each segment to its index. Segments are private buttons
 * that paint their own face, content and focus ring with the picker's shared radius, inset and
 * colours. Every change of choice passes through the group's idToggled signal, which moves Tab
 * focus to the chosen segment and emits currentIndexChanged unless setCurrentIndex has raised
 * m_settingQuietly for its own check.
 */
#include "ui/kit/SegmentedPicker.h"

#include "ui/kit/SymbolImage.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>

namespace {

// The face's radius, trackRadius - inset (6 - 2 = 4), keeps its corners concentric with the
// track's at the 2-pixel gap the layout leaves.
constexpr qreal trackRadius = SegmentedPicker::trackRadius;
constexpr int inset = SegmentedPicker::inset;

// One segment: drawn as a raised face while chosen, as bare content otherwise.
class Segment : public QAbstractButton {
public:
    Segment(const QString& symbol, const QString& text, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(symbol) {
        setText(text);
        setCheckable(true);
        // As radio buttons: read as such, and the arrow keys choose among them.
        setAutoExclusive(true);
        // Starts out of Tab's reach; the idToggled handler gives TabFocus to whichever segment
        // becomes chosen.
        setFocusPolicy(Qt::NoFocus);
        setProperty("symbolName", symbol);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Content plus 16 of width and 8 of height: a 16-pixel line, a symbol and 40 pixels of
        // text give 18 + 40 + 16 = 74 by 24.
        return {symbolRoom(metrics) + metrics.horizontalAdvance(text()) + 16, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& colors = palette();
        if (isChecked()) {
            QPainterPath face;
            face.addRoundedRect(QRectF(rect()), trackRadius - inset, trackRadius - inset);
            painter.fillPath(face, SegmentedPicker::chosenFaceColor(colors));
        }
        if (isDown())
            painter.setOpacity(0.7);
        const QFontMetrics metrics(font());
        const int side = metrics.height() - 2;
        const int width = symbolRoom(metrics) + metrics.horizontalAdvance(text());
        // Symbol and text are centred as one block: a 100-pixel segment with 58 pixels of content
        // starts it at 21.
        const int left = (this->width() - width) / 2;
        const int top = (height() - metrics.height()) / 2;
        const QColor color = toneColor(colors, Tone::Primary);
        SymbolImage::paint(painter, QRectF(left, top + 1, side, side), m_symbol, color);
        painter.setPen(color);
        painter.drawText(QRect(left + symbolRoom(metrics), top, width, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
        if (hasFocus()) {
            painter.setOpacity(1.0);
            painter.setPen(QPen(toneColor(colors, Tone::Accent), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), trackRadius - inset, trackRadius - inset);
        }
    }

private:
    // The symbol and the gap after it; nothing for a segment of text alone.
    int symbolRoom(const QFontMetrics& metrics) const { return m_symbol.isEmpty() ? 0 : metrics.height() + 2; }

    QString m_symbol;
};

} // namespace

SegmentedPicker::SegmentedPicker(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this)) {
    m_group->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(inset);
    // Not idClicked: the accessibility action checks a segment without a click.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        // Tab comes to the chosen segment alone.
        for (QAbstractButton* each : m_group->buttons())
            each->setFocusPolicy(m_group->id(each) == id ? Qt::TabFocus : Qt::NoFocus);
        // Raised only inside setCurrentIndex, whose check reaches this handler before the flag
        // rolls back.
        if (!m_settingQuietly)
            Q_EMIT currentIndexChanged(id);
    });
}

QAbstractButton* SegmentedPicker::addSegment(const QString& symbol, const QString& text) {
    auto* segment = new Segment(symbol, text, this);
    // The id is the count before adding, so ids run from 0 in the order segments are added.
    const int index = count();
    m_group->addButton(segment, index);
    layout()->addWidget(segment);
    // Choosing the first segment is quiet, so building emits nothing, yet it still gets Tab focus.
    if (index == 0)
        setCurrentIndex(0);
    return segment;
}

QAbstractButton* SegmentedPicker::segment(int index) const {
    return m_group->button(index);
}

int SegmentedPicker::count() const {
    return int(m_group->buttons().size());
}

int SegmentedPicker::currentIndex() const {
    return m_group->checkedId();
}

void SegmentedPicker::setCurrentIndex(int index) {
    const QScopedValueRollback quietly(m_settingQuietly, true);
    // An index with no segment changes nothing, and rechecking the chosen one toggles nothing.
    if (QAbstractButton* chosen = segment(index))
        chosen->setChecked(true);
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    // Only the track: the layout's inset margins and spacing leave it showing around and between
    // the segments.
    track.addRoundedRect(QRectF(rect()), trackRadius, trackRadius);
    painter.fillPath(track, trackColor(palette()));
}

QColor SegmentedPicker::trackColor(const QPalette& palette) {
    return quaternaryFill(palette);
}

QColor SegmentedPicker::chosenFaceColor(const QPalette& palette) {
    // On a dark palette a translucent text colour over the track; on a light one the opaque Base
    // colour.
    return isDarkPalette(palette) ? withOpacity(palette.color(QPalette::WindowText), 0.22)
                                  : palette.color(QPalette::Base);
}
