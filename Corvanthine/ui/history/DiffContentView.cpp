/*
 * Builds the comparison pane for a version: a title section, a body section and a legend, stacked
 * from the top. Each section is a Card headed by its name. When the two texts are equal, the
 * section shows "No changes" and the old text once, in a box that takes no focus. A changed title
 * becomes an Old row and a New row tinted through DiffColors. A changed body goes to TextDiffView,
 * which gets either lines worked out beforehand, moved out of m_bodyLines, or the two bodies to
 * compare on the spot.
 */
#include "ui/history/DiffContentView.h"

#include "ui/accessibility/ReadingStop.h"
#include "ui/history/DiffColors.h"
#include "ui/history/TextDiffView.h"
#include "ui/kit/SlicedTextEdit.h"
#include "ui/kit/TonedWidgets.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// One side of a changed title: a coloured label ("Old", "New") beside the text on a tinted field.
class DiffRow : public QWidget {
public:
    DiffRow(const QString& label, const QString& text, DiffLineKind kind, QWidget* parent)
        : QWidget(parent) {
        auto* name = new QLabel(label, this);
        name->setObjectName(QStringLiteral("diffRowLabel"));
        name->setTextFormat(Qt::PlainText);
        name->setFont(textStyleFont(font(), TextStyle::Caption, QFont::DemiBold));
        // A fixed label width lines up the Old and New texts one above the other.
        name->setFixedWidth(40);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_label = name;
        m_kind = kind;

        auto* field = new Card(
            Card::filled([kind](const QPalette& palette) { return DiffColors::rowField(palette, kind); }, 6), this);
        auto* value = new QLabel(text, field);
        value->setObjectName(QStringLiteral("diffRowText"));
        value->setTextFormat(Qt::PlainText);
        value->setWordWrap(true);
        value->setFont(textStyleFont(font(), TextStyle::Body));
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        auto* fieldLayout = new QVBoxLayout(field);
        fieldLayout->setContentsMargins(8, 8, 8, 8);
        fieldLayout->addWidget(value);

        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(name, 0, Qt::AlignTop);
        layout->addWidget(field, 1, Qt::AlignTop);
        // Colours the label at once; later palettes reach it through changeEvent.
        applyColor();
    }

protected:
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        // The label's colour depends on the row's own palette. When that changes, the label is
        // recoloured.
        if (event->type() == QEvent::PaletteChange)
            applyColor();
    }

private:
    void applyColor() {
        // Starts from the label's own palette so that only WindowText changes. The early return
        // skips setPalette when the colour already matches.
        QPalette own = m_label->palette();
        const QColor color = DiffColors::rowLabel(palette(), m_kind);
        if (own.color(QPalette::WindowText) == color)
            return;
        own.setColor(QPalette::WindowText, color);
        m_label->setPalette(own);
    }

    QLabel* m_label = nullptr;
    DiffLineKind m_kind = DiffLineKind::Removed;
};

// A rounded section with a headline and, when its two texts are equal, "No changes".
QWidget* makeSection(const QString& name, bool unchanged, QVBoxLayout*& contentLayout) {
    // Created without a parent; the caller adds it to its own layout. The section's layout is
    // handed back through contentLayout with the header already first, so the caller's widgets go
    // below it.
    auto* section = new Card(Card::filled(DiffColors::sectionBackground, 8));
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new TonedLabel(name, TextStyle::Body, QFont::DemiBold, Tone::Primary, section));
    header->addStretch();
    if (unchanged) {
        auto* noChanges =
            new TonedLabel(QStringLiteral("No changes"), TextStyle::Caption, QFont::Normal, Tone::Secondary, section);
        noChanges->setObjectName(QStringLiteral("noChangesLabel"));
        header->addWidget(noChanges);
    }
    contentLayout = new QVBoxLayout(section);
    contentLayout->setContentsMargins(12, 12, 12, 12);
    contentLayout->setSpacing(8);
    contentLayout->addLayout(header);
    return section;
}

// The unchanged text of a section, in the secondary tone. A long body is written in slices.
QWidget* makeUnchangedText(const QString& name, const QString& text, QWidget* parent) {
    auto* unchanged = new SlicedTextEdit(parent);
    unchanged->setObjectName(QStringLiteral("unchangedText"));
    unchanged->setAccessibleName(name);
    // The unchanged text can't be selected, isn't a stop of Tab and shows an arrow cursor; its
    // accessible name alone tells what it is.
    unchanged->setTextInteractionFlags(Qt::NoTextInteraction);
    unchanged->setFocusPolicy(Qt::NoFocus);
    unchanged->viewport()->setCursor(Qt::ArrowCursor);
    unchanged->setFont(textStyleFont(parent->font(), TextStyle::Body));
    unchanged->setWordWrapMode(QTextOption::WordWrap);
    unchanged->setTextColor(paletteTone(Tone::Secondary));
    unchanged->writePlainText(text);
    return unchanged;
}

QWidget* makeLegendItem(const QString& text, DiffLineKind kind, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* dot = new Card(
        Card::filled([kind](const QPalette& palette) { return withOpacity(DiffColors::hue(palette, kind), 0.3); },
                     Card::capsule),
        item);
    dot->setFixedSize(12, 12);
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(dot);
    layout->addWidget(new TonedLabel(text, TextStyle::Caption, QFont::Normal, Tone::Secondary, item));
    return item;
}

} // namespace

DiffContentView::DiffContentView(const DiffContent& content, QWidget* parent)
    : DiffContentView(content, std::nullopt, parent) {}

DiffContentView::DiffContentView(const DiffContent& content, QList<DiffLine> bodyLines, QWidget* parent)
    : DiffContentView(content, std::optional<QList<DiffLine>>(std::move(bodyLines)), parent) {}

DiffContentView::DiffContentView(const DiffContent& content, std::optional<QList<DiffLine>> bodyLines, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_bodyLines(std::move(bodyLines)) {
    setObjectName(QStringLiteral("diffContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    // The order on screen is title, then body, then legend; the stretch keeps them at the top when
    // the pane is taller.
    layout->addWidget(buildTitleSection());
    layout->addWidget(buildBodySection());
    layout->addWidget(buildLegend(), 0, Qt::AlignLeft);
    layout->addStretch();
}

QWidget* DiffContentView::buildTitleSection() {
    const bool unchanged = m_content.titlesEqual();
    QVBoxLayout* content = nullptr;
    QWidget* section = makeSection(QStringLiteral("Title Changes"), unchanged, content);
    section->setObjectName(QStringLiteral("titleSection"));
    if (unchanged) {
        // Both titles are equal here, so the old one stands for both.
        content->addWidget(makeUnchangedText(QStringLiteral("Title"), m_content.oldTitle, section));
        return section;
    }
    auto* rows = new QVBoxLayout;
    rows->setSpacing(12);
    auto* oldRow = new DiffRow(QStringLiteral("Old"), m_content.oldTitle, DiffLineKind::Removed, section);
    oldRow->setObjectName(QStringLiteral("oldTitleRow"));
    auto* newRow = new DiffRow(QStringLiteral("New"), m_content.newTitle, DiffLineKind::Added, section);
    newRow->setObjectName(QStringLiteral("newTitleRow"));
    rows->addWidget(oldRow);
    rows->addWidget(newRow);
    content->addLayout(rows);
    // Read, as the body's changes are, in the rows' own words, before them.
    makeTextReadingStop(section,
                        QStringLiteral("Title Changes: Old: %1, New: %2").arg(m_content.oldTitle, m_content.newTitle));
    return section;
}

QWidget* DiffContentView::buildBodySection() {
    const bool unchanged = m_content.bodiesEqual();
    QVBoxLayout* content = nullptr;
    QWidget* section = makeSection(QStringLiteral("Body Changes"), unchanged, content);
    section->setObjectName(QStringLiteral("bodySection"));
    if (unchanged)
        content->addWidget(makeUnchangedText(QStringLiteral("Body"), m_content.oldBody, section));
    else if (m_bodyLines)
        content->addWidget(new TextDiffView(*std::exchange(m_bodyLines, std::nullopt), section));
    else
        content->addWidget(new TextDiffView(m_content.oldBody, m_content.newBody, section));
    return section;
}

QWidget* DiffContentView::buildLegend() {
    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("legend"));
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Removed comes before Added, matching the order of the Old and New rows.
    layout->addWidget(makeLegendItem(QStringLiteral("Removed"), DiffLineKind::Removed, legend));
    layout->addWidget(makeLegendItem(QStringLiteral("Added"), DiffLineKind::Added, legend));
    return legend;
}
