/*
 * Implements the tag chips and the row that holds them. The selector keeps two lists: every tag
 * (m_tags) and the selected ones (m_selection). setTags rebuilds one chip per tag, and each change
 * of selection reaches the chips through setSelectedTag, which flips them without emitting
 * selectedByUser. A chip the user flips reports back through setTagSelected and changeSelection,
 * which store the new list and emit selectionChanged; setSelection, used from outside, stores and
 * shows a list without emitting. While there are no tags only the Create Tag chip shows, and the
 * editor it opens adds the tag it creates to the selection.
 */
#include "ui/library/TagSelectorView.h"

#include "logic/prompts/HexColor.h"
#include "logic/prompts/Tag.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/SemanticStyle.h"
#include "ui/kit/SymbolImage.h"
#include "ui/kit/TonedWidgets.h"
#include "ui/library/TagEditorView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The gap between a chip's mark and its text, and the dot's diameter. sizeHint and paintEvent both
// use these values with chipPadding, so the painted text gets exactly the width the hint asked
// for.
constexpr int chipSpacing = 6;
constexpr int dotSize = 6;
const QMargins chipPadding(10, 5, 10, 5);

// The chip row scrolls sideways only, also under an ordinary mouse wheel.
class ChipScrollArea : public ScrollArea {
public:
    explicit ChipScrollArea(QWidget* parent)
        : ScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The chips take the focus; the row itself is no stop of Tab (it scrolls to the focused chip).
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        viewport()->setAutoFillBackground(false);
        setFixedHeight(TagSelectorView::rowHeight);
    }

protected:
    // Takes whichever axis moved further, with a tie going to the vertical one, so a plain wheel
    // scrolls the row sideways. The division comes after the multiplication: a usual notch of 120
    // moves 120 × singleStep / 40, which is three single steps, and a positive delta moves the row
    // left. Accepting the event keeps an enclosing scroll area from scrolling as well.
    void wheelEvent(QWheelEvent* event) override {
        const QPoint delta = event->angleDelta();
        const int steps = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() - steps * bar->singleStep() / 40);
        event->accept();
    }
};

} // namespace

TagChip::TagChip(TagPtr tag, QWidget* parent)
    : QAbstractButton(parent)
    , m_tag(std::move(tag)) {
    setObjectName(QStringLiteral("tagChip"));
    setText(m_tag->name());
    // Read as a check box: whether the tag is chosen is part of what a screen reader says of the chip.
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Not clicked: the accessibility action toggles the button without a click.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        // m_settingQuietly is true only inside setSelectedTag, so toggles made by code are dropped
        // here and only the user's reach selectedByUser.
        if (!m_settingQuietly)
            Q_EMIT selectedByUser(checked);
    });
}

// This chip is not checkable and its m_tag is null. sizeHint, paintEvent and strokeOpacity take
// the null tag as the cue to draw m_symbol instead of a dot and to keep an outline. Its click is
// its only action.
TagChip::TagChip(const QString& symbol, const QString& text, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol) {
    setText(text);
    setProperty("symbolName", symbol);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TagChip::setSelectedTag(bool selected) {
    // The rollback restores the flag's earlier value on return, which covers the toggled signal
    // that setChecked emits before returning. Setting the state a chip already has emits nothing.
    const QScopedValueRollback quietly(m_settingQuietly, true);
    setChecked(selected);
}

qreal TagChip::fillOpacity() const {
    return isChecked() ? 0.12 : 0.06;
}

qreal TagChip::strokeOpacity() const {
    // The "Create Tag" chip is always outlined; a tag chip only while selected.
    return (isChecked() || !m_tag) ? 0.18 : 0.0;
}

QSize TagChip::sizeHint() const {
    const QFontMetrics metrics(textStyleFont(font(), TextStyle::Caption));
    // The mark is either the 6-point dot or a square symbol 4 less than the line height. With a
    // line height of 16 and a text 60 wide, a tag chip is 6 + 6 + 60 = 72 by 16, which the padding
    // grows to 92 by 26. The Create Tag chip is 12 + 6 + 60 = 78 wide, so it becomes 98 by 26.
    const int mark = m_tag ? dotSize : metrics.height() - 4;
    return QSize(mark + chipSpacing + metrics.horizontalAdvance(text()), metrics.height()).grownBy(chipPadding);
}

void TagChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed chip is drawn entirely at 70% opacity: capsule, mark and text.
    if (isDown())
        painter.setOpacity(0.7);
    const QColor primary = toneColor(palette(), Tone::Primary);
    // The rectangle is inset by half a pixel so the 1-pixel outline lies on whole pixels. A radius
    // of half the height rounds the ends into a capsule, and the focus ring is stroked last, over
    // the outline.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = body.height() / 2;
    QPainterPath capsule;
    capsule.addRoundedRect(body, radius, radius);
    painter.fillPath(capsule, withOpacity(primary, fillOpacity()));
    if (strokeOpacity() > 0)
        painter.strokePath(capsule, QPen(withOpacity(primary, strokeOpacity()), 1));
    if (hasFocus())
        painter.strokePath(capsule, QPen(toneColor(palette(), Tone::Accent), 2));

    const QFont font = textStyleFont(this->font(), TextStyle::Caption);
    const QFontMetrics metrics(font);
    const QRect content = rect().marginsRemoved(chipPadding);
    const qreal middle = content.center().y() + 0.5;
    int x = content.left();
    if (m_tag) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorFromHex(m_tag->colorHex()));
        painter.drawEllipse(QRectF(x, middle - dotSize / 2.0, dotSize, dotSize));
        x += dotSize + chipSpacing;
    } else {
        const int side = metrics.height() - 4;
        SymbolImage::paint(painter, QRectF(x, middle - side / 2.0, side, side), m_symbol, primary);
        x += side + chipSpacing;
    }
    painter.setFont(font);
    painter.setPen(primary);
    // QRect::right() is inclusive, so the + 1 makes the text box reach the content's right edge.
    painter.drawText(QRect(x, content.top(), content.right() - x + 1, content.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

// The Create Tag chip sits in its own row, which shows only while there are no tags; the tag chips
// sit in the sideways-scrolling row. The final rebuildChips, run with no tags yet, decides which
// of the two shows.
TagSelectorView::TagSelectorView(ModelContext& context, ToastManager& toasts, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_toasts(toasts) {
    auto* caption = new TonedLabel(QStringLiteral("Tags"), TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    caption->setObjectName(QStringLiteral("tagsCaption"));

    m_emptyRow = new QWidget(this);
    m_createChip = new TagChip(QStringLiteral("plus"), QStringLiteral("Create Tag"), m_emptyRow);
    m_createChip->setObjectName(QStringLiteral("createTagChip"));
    connect(m_createChip, &QAbstractButton::clicked, this, &TagSelectorView::presentTagEditor);
    auto* emptyLayout = new QHBoxLayout(m_emptyRow);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->addWidget(m_createChip, 0, Qt::AlignVCenter);
    emptyLayout->addStretch();

    // Made without a parent; setWidget below takes it into the scroll area. The stretch added to
    // its layout stays last, which keeps the chips packed at the left, and rebuildChips inserts
    // the chips before it.
    auto* chipRow = new QWidget;
    chipRow->setObjectName(QStringLiteral("tagChipRow"));
    chipRow->setAutoFillBackground(false);
    m_chipLayout = new QHBoxLayout(chipRow);
    m_chipLayout->setContentsMargins(0, 8, 0, 8 + 16);
    m_chipLayout->setSpacing(8);
    m_chipLayout->addStretch();
    m_chipScroll = new ChipScrollArea(this);
    m_chipScroll->setObjectName(QStringLiteral("tagChipScroll"));
    m_chipScroll->setWidget(chipRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(caption);
    layout->addWidget(m_emptyRow);
    layout->addWidget(m_chipScroll);

    rebuildChips();
}

void TagSelectorView::setTags(const QList<TagPtr>& tags) {
    // Equal means the same records in the same order. In that case the chips, which a rebuild
    // would delete and remake, are kept.
    if (tags == m_tags)
        return;
    m_tags = tags;
    rebuildChips();
}

void TagSelectorView::setSelection(const QList<TagPtr>& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    refreshSelection();
}

void TagSelectorView::toggleTag(const TagPtr& tag) {
    // A null tag is ignored.
    if (tag)
        setTagSelected(tag, !m_selection.contains(tag));
}

void TagSelectorView::setTagSelected(const TagPtr& tag, bool selected) {
    // Works on a copy so changeSelection can tell whether anything changed. Deselecting removes
    // every copy of the record; selecting appends it once, and only if it is absent.
    QList<TagPtr> selection = m_selection;
    if (!selected)
        selection.removeAll(tag);
    else if (!selection.contains(tag))
        selection.append(tag);
    changeSelection(selection);
}

void TagSelectorView::changeSelection(const QList<TagPtr>& selection) {
    if (selection == m_selection)
        return;
    // The selection is stored and shown on the chips before the signal, so a listener that reads
    // selection() or the chips sees the new state.
    m_selection = selection;
    refreshSelection();
    Q_EMIT selectionChanged(m_selection);
}

void TagSelectorView::presentTagEditor() {
    // Only one editor is open at a time. m_tagEditor goes null once the finished editor is
    // deleted, and after that the Create Tag chip works again.
    if (m_tagEditor)
        return;
    // The editor's parent is the window, not this selector, so the selector may be gone before the
    // callback runs; the guarded pointer makes the callback do nothing in that case. A new tag
    // that is already selected is not added twice.
    QPointer<TagSelectorView> self(this);
    auto* editor = new TagEditorView(
        m_context, m_toasts, TagPtr(),
        [self](const TagPtr& tag) {
            if (self && tag && !self->m_selection.contains(tag))
                self->changeSelection(self->m_selection + QList<TagPtr>{tag});
        },
        window());
    editor->setObjectName(QStringLiteral("tagEditor"));
    // The editor is deleted once it closes, whether accepted or rejected.
    connect(editor, &QDialog::finished, editor, &QObject::deleteLater);
    m_tagEditor = editor;
    editor->open();
}

QList<TagChip*> TagSelectorView::tagChips() const {
    return m_chips;
}

void TagSelectorView::rebuildChips() {
    // Old chips are hidden at once so they leave the row now, and deleted later so that a rebuild
    // reached from a chip's own signal does not destroy that chip while its code is still running.
    for (TagChip* chip : std::as_const(m_chips)) {
        m_chipLayout->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    QWidget* row = m_chipScroll->widget();
    int position = 0;
    for (const TagPtr& tag : std::as_const(m_tags)) {
        auto* chip = new TagChip(tag, row);
        // The lambda holds its own TagPtr, so each chip maps back to its record; the connection
        // ends when the chip is destroyed.
        connect(chip, &TagChip::selectedByUser, this, [this, tag](bool selected) { setTagSelected(tag, selected); });
        // position++ places the chips in m_tags order, ahead of the trailing stretch.
        m_chipLayout->insertWidget(position++, chip, 0, Qt::AlignVCenter);
        m_chips.append(chip);
    }
    const bool empty = m_tags.isEmpty();
    m_emptyRow->setVisible(empty);
    m_chipScroll->setVisible(!empty);
    // New chips start unchecked; this checks the ones whose tag is selected.
    refreshSelection();
}

void TagSelectorView::refreshSelection() {
    // Matches each chip's record against the selection. A selected tag that has no chip stays in
    // m_selection without being shown.
    for (TagChip* chip : std::as_const(m_chips))
        chip->setSelectedTag(m_selection.contains(chip->tag()));
}
