/*
 * Builds the read-only preview of a version or of the current prompt. Captioned sections for the
 * title, the body and the tags are stacked with dividers between them, and a marker is added when
 * the content differs from the current prompt. The title and body are SlicedTextEdits. The body is
 * kept in m_body so isComplete can report whether its slices are all written. The tags and the
 * marker get reading stops that read them as one text.
 */
#include "ui/history/PreviewContentView.h"

#include "logic/prompts/HexColor.h"
#include "ui/accessibility/ReadingStop.h"
#include "ui/kit/SlicedTextEdit.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A text of the preview: read-only, selectable, as tall as it is at its width, and a stop of Tab read by a
// screen reader as a text named by its caption. A long one is written a slice at a time.
SlicedTextEdit* makeText(const QString& caption, const QString& text, const QFont& font, QWidget* parent) {
    auto* box = new SlicedTextEdit(parent);
    box->setAccessibleName(caption);
    box->setFont(font);
    box->setWordWrapMode(QTextOption::WordWrap);
    box->setTextColor(paletteTone(Tone::Primary));
    // The colour is set before the text is written.
    box->writePlainText(text);
    return box;
}

// Returns a layout with no parent whose caption is already its first item. The caller adds the
// section's content and then places the layout in its own.
QVBoxLayout* makeSection(const QString& caption, int spacing, QWidget* parent) {
    auto* section = new QVBoxLayout;
    section->setSpacing(spacing);
    section->addWidget(new TonedLabel(caption, TextStyle::Caption, QFont::Normal, Tone::Secondary, parent));
    return section;
}

// A tag as a capsule: a dot of its colour and its name.
QWidget* makeTagChip(const VersionHistory::StoredTag& tag, QWidget* parent) {
    auto* chip = new Card(Card::filled(quaternaryFill, Card::capsule), parent);
    chip->setObjectName(QStringLiteral("tagChip"));
    // The name and the colour are also kept as dynamic properties of the chip and the dot.
    chip->setProperty("tagName", tag.name);
    const QColor color = colorFromHex(tag.colorHex);
    // The lambda ignores the palette: a tag keeps its own colour whatever the appearance.
    auto* dot = new Card(Card::filled([color](const QPalette&) { return color; }, Card::capsule), chip);
    dot->setObjectName(QStringLiteral("tagDot"));
    dot->setProperty("color", color);
    // A 6 by 6 capsule is drawn as a small round dot.
    dot->setFixedSize(6, 6);
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    layout->addWidget(dot, 0, Qt::AlignVCenter);
    layout->addWidget(new TonedLabel(tag.name, TextStyle::Caption, QFont::Normal, Tone::Primary, chip));
    return chip;
}

} // namespace

PreviewContentView::PreviewContentView(const PreviewContent& content, QWidget* parent)
    : QWidget(parent)
    , m_content(content) {
    setObjectName(QStringLiteral("previewContent"));

    // Each part is a stop of Tab in the order shown, so a screen reader reads what the eye finds.
    QVBoxLayout* titleSection = makeSection(QStringLiteral("Title"), 4, this);
    SlicedTextEdit* title = makeText(QStringLiteral("Title"), m_content.title,
                                     textStyleFont(font(), TextStyle::Title, QFont::DemiBold), this);
    title->setObjectName(QStringLiteral("previewTitle"));
    titleSection->addWidget(title);

    QVBoxLayout* bodySection = makeSection(QStringLiteral("Body"), 4, this);
    // A long body is written a slice at a time, so showing it never holds the sheet.
    m_body = makeText(QStringLiteral("Body"), m_content.bodyText, textStyleFont(font(), TextStyle::Body), this);
    m_body->setObjectName(QStringLiteral("previewBody"));
    bodySection->addWidget(m_body);

    QVBoxLayout* tagsSection = makeSection(QStringLiteral("Tags"), 8, this);
    tagsSection->addWidget(buildTags());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addLayout(titleSection);
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    layout->addLayout(bodySection);
    layout->addWidget(makeDivider(Qt::Horizontal, this));
    layout->addLayout(tagsSection);
    // The divider and the marker come only with hasChanges, so the current prompt's preview, built
    // with false, never shows them.
    if (m_content.hasChanges) {
        layout->addWidget(makeDivider(Qt::Horizontal, this));
        layout->addWidget(buildDifferenceMarker());
    }
    layout->addStretch();
}

bool PreviewContentView::isComplete() const {
    // True once the last slice of the body has been written; the title's writing isn't tracked.
    return m_body->isComplete();
}

QWidget* PreviewContentView::buildTags() {
    if (m_content.tags.isEmpty()) {
        auto* none = new TonedLabel(QStringLiteral("No tags"), TextStyle::Body, QFont::Normal, Tone::Tertiary, this);
        none->setObjectName(QStringLiteral("noTagsLabel"));
        // The label is read as one stop, e.g. "Tags: No tags".
        makeTextReadingStop(none, QStringLiteral("Tags: No tags"));
        return none;
    }
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("tagRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QStringList names;
    for (const auto& tag : std::as_const(m_content.tags)) {
        layout->addWidget(makeTagChip(tag, row));
        names.append(tag.name);
    }
    // The stretch keeps the chips at the left, whatever their number.
    layout->addStretch();
    // Reads the chips as one text in the order shown, e.g. tags "work" and "draft" give "Tags:
    // work, draft".
    makeTextReadingStop(row, QStringLiteral("Tags: ") + names.join(QStringLiteral(", ")));
    return row;
}

QWidget* PreviewContentView::buildDifferenceMarker() {
    auto* marker = new Card(
        Card::filled([](const QPalette& palette) { return withOpacity(toneColor(palette, Tone::Accent), 0.1); }, 8),
        this);
    marker->setObjectName(QStringLiteral("differenceMarker"));
    auto* label = new SymbolLabel({QStringLiteral("arrow.triangle.2.circlepath"),
                                   QStringLiteral("Different from current version"), TextStyle::Caption, QFont::Medium,
                                   Tone::AccentForeground, 6},
                                  marker);
    auto* layout = new QVBoxLayout(marker);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(label, 0, Qt::AlignLeft);
    // The stop reads the label's own text, so what is heard matches what is shown.
    makeTextReadingStop(marker, label->content().text);
    return marker;
}
