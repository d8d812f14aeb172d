/*
 * Builds the widgets of an analysis result: a score panel with the rating, its maximum and a
 * verdict, a list of strengths, a list of recommendations, and a priority badge. Each list has one
 * row per item, built from the texts the item holds under its keys. Every colour is a grey whose
 * level comes from the score or priority functions. analysisGrey mirrors that level for a dark
 * palette, and paletteAnalysisGrey gives it as a function of the palette for widgets that take a
 * PaletteColor. Each row is a column with a leading symbol beside a column of wrapping labels.
 */
#include "ui/analysis/AnalysisResultViews.h"

#include "logic/analysis/AnalysisScore.h"
#include "ui/kit/Card.h"
#include "ui/kit/TonedWidgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Keys of an AnalysisItem; a row shows only the texts whose key the item holds, so an item without
// a description gets no description label.
const QString nameKey = QStringLiteral("name");
const QString descriptionKey = QStringLiteral("description");
const QString priorityKey = QStringLiteral("priority");

// Word wrap lets a long name or description take several lines within the row's width instead of
// widening the row.
PaletteLabel* wrappedLabel(const QString& text, TextStyle style, QFont::Weight weight, Tone tone, QWidget* parent) {
    auto* label = new TonedLabel(text, style, weight, tone, parent);
    label->setWordWrap(true);
    return label;
}

// A wrapping label that asks for the width of its text on one line, so that beside another widget
// it wraps only when the row is too narrow for it.
class OneLineFirstLabel : public TonedLabel {
public:
    using TonedLabel::TonedLabel;

    QSize sizeHint() const override {
        QSize size = TonedLabel::sizeHint();
        // The height stays that of the base size hint; only the width becomes the one-line width
        // plus the margins and one pixel. A text 120 px wide with 2 px margins on each side asks
        // for 125.
        size.setWidth(fontMetrics().horizontalAdvance(text()) + contentsMargins().left() + contentsMargins().right() +
                      1);
        return size;
    }
};

// A symbol in a column of its own, `top` pixels below the row's top.
QWidget* leadingSymbol(const QString& symbol, int size, PaletteColor color, int top, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* icon = new SymbolIcon(symbol, size, std::move(color), column);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, top, 0, 0);
    layout->addWidget(icon);
    // The stretch below the icon keeps it at the top of its column, `top` pixels down, however
    // tall the row's texts grow.
    layout->addStretch();
    return column;
}

QHBoxLayout* itemRow(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    // 4 px above and below each row and 10 px between symbol and texts; AlignTop keeps the symbol
    // level with the first text line when the texts wrap.
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

QVBoxLayout* listLayout(QWidget* list) {
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

} // namespace

QColor analysisGrey(const QPalette& palette, double whiteLevel) {
    // On a dark palette the level is inverted, so 0.8 (a light grey) becomes 0.2 and stays light
    // against the background; 0.5 is the same on both palettes.
    const double level = isDarkPalette(palette) ? 1.0 - whiteLevel : whiteLevel;
    return QColor::fromRgbF(float(level), float(level), float(level));
}

PaletteColor paletteAnalysisGrey(double whiteLevel) {
    // The palette is read each time the colour is asked for, not when the function is made, so the
    // grey follows whichever palette is in use.
    return [whiteLevel](const QPalette& palette) { return analysisGrey(palette, whiteLevel); };
}

PromptQualityScore::PromptQualityScore(qint64 rating, qint64 maxRating, QWidget* parent)
    : QWidget(parent)
    , m_greyLevel(scoreGreyLevel(scoreVerdict(rating, maxRating))) {
    // The same verdict as in the initializer, from the same rating and maximum, here used for the
    // label's text.
    const ScoreVerdict verdict = scoreVerdict(rating, maxRating);

    auto* ratingLabel =
        new PaletteLabel(QString::number(rating), TextStyle::Body, QFont::Bold, paletteAnalysisGrey(m_greyLevel), this);
    ratingLabel->setObjectName(QStringLiteral("ratingLabel"));
    // The rating shows in the Title style's bold font, the largest text of the panel.
    ratingLabel->setFont(textStyleFont(font(), TextStyle::Title, QFont::Bold));
    ratingLabel->setAlignment(Qt::AlignHCenter);
    auto* maximumLabel = new TonedLabel(QStringLiteral("/ ") + QString::number(maxRating), TextStyle::Caption,
                                        QFont::Normal, Tone::Secondary, this);
    maximumLabel->setObjectName(QStringLiteral("maxRatingLabel"));
    maximumLabel->setAlignment(Qt::AlignHCenter);
    auto* ratingColumn = new QVBoxLayout;
    ratingColumn->setSpacing(4);
    ratingColumn->addWidget(ratingLabel, 0, Qt::AlignHCenter);
    ratingColumn->addWidget(maximumLabel, 0, Qt::AlignHCenter);

    auto* divider = makeDivider(Qt::Vertical, this);
    // A fixed 50 px height keeps the divider short instead of letting it stretch to the panel's
    // height.
    divider->setFixedHeight(50);

    auto* verdictLabel =
        new PaletteLabel(scoreLabel(verdict), TextStyle::Body, QFont::DemiBold, paletteAnalysisGrey(m_greyLevel), this);
    verdictLabel->setObjectName(QStringLiteral("scoreLabel"));
    auto* caption =
        new TonedLabel(QStringLiteral("Quality Score"), TextStyle::Caption, QFont::Normal, Tone::Secondary, this);
    auto* verdictColumn = new QVBoxLayout;
    verdictColumn->setSpacing(4);
    verdictColumn->addWidget(verdictLabel);
    verdictColumn->addWidget(caption);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // The stretches on both sides centre the rating, divider and verdict as one group in the
    // panel.
    layout->addStretch();
    layout->addLayout(ratingColumn);
    layout->addWidget(divider, 0, Qt::AlignVCenter);
    layout->addLayout(verdictColumn);
    layout->addStretch();
}

void PromptQualityScore::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 10, 10);
    // Only a rounded rectangle is painted, in the verdict's grey at 10% opacity behind the whole
    // panel; the labels draw themselves over it.
    painter.fillPath(shape, withOpacity(analysisGrey(palette(), m_greyLevel), 0.1));
}

PromptStrengths::PromptStrengths(const QList<AnalysisItem>& strengths, QWidget* parent)
    : QWidget(parent) {
    auto* layout = listLayout(this);
    for (const AnalysisItem& strength : strengths) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("strengthRow"));
        auto* rowLayout = itemRow(row);
        // A 16 px checkmark in mid grey, 2 px down so that it sits level with the name's first
        // line.
        rowLayout->addWidget(
            leadingSymbol(QStringLiteral("checkmark.circle.fill"), 16, paletteAnalysisGrey(0.5), 2, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        if (strength.contains(nameKey))
            texts->addWidget(wrappedLabel(strength.value(nameKey), TextStyle::Body, QFont::Medium, Tone::Primary, row));
        if (strength.contains(descriptionKey))
            texts->addWidget(
                wrappedLabel(strength.value(descriptionKey), TextStyle::Caption, QFont::Normal, Tone::Secondary, row));
        rowLayout->addLayout(texts, 1);
        layout->addWidget(row);
    }
}

PromptRecommendations::PromptRecommendations(const QList<AnalysisItem>& recommendations, QWidget* parent)
    : QWidget(parent) {
    auto* layout = listLayout(this);
    for (const AnalysisItem& recommendation : recommendations) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("recommendationRow"));
        auto* rowLayout = itemRow(row);
        // With no priority key the item passes nullopt: priorityDotGreyLevel then picks the dot's
        // grey and no badge is shown.
        const std::optional<QString> priority =
            recommendation.contains(priorityKey) ? std::optional(recommendation.value(priorityKey)) : std::nullopt;
        // The dot is only 6 px, so it goes 6 px down to sit beside the middle of the first text
        // line.
        rowLayout->addWidget(leadingSymbol(QStringLiteral("circle.fill"), 6,
                                           paletteAnalysisGrey(priorityDotGreyLevel(priority)), 6, row));

        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        auto* firstLine = new QHBoxLayout;
        firstLine->setSpacing(6);
        if (recommendation.contains(nameKey)) {
            // The name asks for its one-line width, so beside the badge it wraps only when the row
            // is narrower than the name and the badge together.
            auto* name = new OneLineFirstLabel(recommendation.value(nameKey), TextStyle::Body, QFont::Medium,
                                               Tone::Primary, row);
            name->setWordWrap(true);
            firstLine->addWidget(name, 0, Qt::AlignVCenter);
        }
        if (priority)
            firstLine->addWidget(new PriorityBadge(*priority, row), 0, Qt::AlignVCenter);
        // The stretch after the name and badge keeps the badge just after the name rather than at
        // the row's right end.
        firstLine->addStretch();
        texts->addLayout(firstLine);
        if (recommendation.contains(descriptionKey))
            texts->addWidget(wrappedLabel(recommendation.value(descriptionKey), TextStyle::Caption, QFont::Normal,
                                          Tone::Secondary, row));
        rowLayout->addLayout(texts, 1);
        layout->addWidget(row);
    }
}

PriorityBadge::PriorityBadge(const QString& priority, QWidget* parent)
    : QWidget(parent)
    , m_text(priorityBadgeText(priority))
    , m_greyLevel(priorityGreyLevel(priority)) {
    setObjectName(QStringLiteral("priorityBadge"));
    setFont(textStyleFont(font(), TextStyle::Caption, QFont::DemiBold));
    // A fixed size policy holds the badge at its size hint, so a row's layout never stretches or
    // squeezes it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize PriorityBadge::sizeHint() const {
    const QFontMetrics metrics(font());
    // 6 px of padding on each side and 2 px above and below: a text 40 px wide in a font 14 px
    // high gives a badge of 52 × 18.
    return {metrics.horizontalAdvance(m_text) + 12, metrics.height() + 4};
}

void PriorityBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    // The badge's fill is the priority's grey, drawn at full strength rather than at the score
    // panel's faint 10%.
    painter.fillPath(shape, analysisGrey(palette(), m_greyLevel));
    // White on the light palette's grey; mirrored, like the grey, on the dark one.
    painter.setPen(analysisGrey(palette(), 1.0));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
