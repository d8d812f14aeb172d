/*
 * Draws the analysis side card: a header with the help, Analyze and collapse buttons over a scroll
 * area whose content is one of four views, loading, error, analysis or empty. Each setter stores a
 * value and returns at once when it is unchanged, then refreshes the header, the body or both.
 * refreshBody asks analysisPanelBody which view the state calls for and rebuilds only when that
 * kind changes or the setter names it as the content that changed. bindTo pushes the model's state
 * in on each change and sends Analyze clicks and collapse toggles back to the model.
 */
#include "ui/analysis/VodezoZaruzoPanel.h"

#include "logic/analysis/AnalysisPrivacy.h"
#include "logic/analysis/PromptAnalysisManager.h"
#include "ui/analysis/AnalysisResultViews.h"
#include "ui/analysis/VodezoZaruzoHelpPopover.h"
#include "ui/editor/SideCard.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/SymbolWidgets.h"
#include "ui/kit/TonedWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A symbol name and the line of text shown beside it.
struct TroubleshootingTip {
    QString icon;
    QString text;
};

// The same for every failure and every provider.
QList<TroubleshootingTip> troubleshootingTips() {
    return {
        {QStringLiteral("network"), QStringLiteral("Check your network connection and model availability")},
        {QStringLiteral("server.rack"), QStringLiteral("If using Ollama, ensure it's running at the configured URL")},
        {QStringLiteral("gear"), QStringLiteral("Check the Ollama settings in Settings → Advanced")},
        {QStringLiteral("arrow.clockwise"), QStringLiteral("Click Analyze to try again")}};
}

// "Analyze" on a faint grey rounded square, or a small turning indicator while an analysis runs.
// Disabled, it is drawn at half opacity.
class AnalyzeButton : public QAbstractButton {
public:
    // The indicator is a centred child, hidden until loading and transparent to the mouse so a
    // press on it still reaches the button.
    explicit AnalyzeButton(QWidget* parent)
        : QAbstractButton(parent)
        , m_indicator(new ActivityIndicator(indicatorSide, 0.7, this)) {
        setText(QStringLiteral("Analyze"));
        setFont(textStyleFont(font(), TextStyle::Caption, QFont::Medium));
        // Reached by Tab but not focused by a click.
        setFocusPolicy(Qt::TabFocus);
        // Fixed, so its size is its sizeHint alone, which changes between text and indicator.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_indicator->hide();
        m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // updateGeometry is needed because the size hint changes with the state; without it the layout
    // keeps the old size.
    void setLoading(bool loading) {
        if (loading == m_loading)
            return;
        m_loading = loading;
        m_indicator->setVisible(loading);
        updateGeometry();
        update();
    }
    bool isLoading() const { return m_loading; }

    // Text 40 wide and 14 high gives 56 by 24, the height raised to the indicator's 16 plus 8;
    // loading gives 32 by 24.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        const QSize content = m_loading ? QSize(indicatorSide, indicatorSide)
                                        : QSize(metrics.horizontalAdvance(text()), metrics.height());
        return {content.width() + 16, qMax(content.height(), indicatorSide) + 8};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractButton::resizeEvent(event);
        // Kept centred whatever size the layout gives the button.
        m_indicator->move((width() - indicatorSide) / 2, (height() - indicatorSide) / 2);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half opacity when disabled, 0.7 while pressed, full otherwise.
        painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.5);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(shape, withOpacity(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 0.1));
        if (!m_loading) {
            painter.setPen(toneColor(palette(), Tone::Primary));
            painter.drawText(rect(), Qt::AlignCenter, text());
        }
        if (hasFocus()) {
            // The focus ring is drawn at full opacity, not dimmed with the pressed or disabled
            // fill.
            painter.setOpacity(1.0);
            painter.setPen(QPen(toneColor(palette(), Tone::Accent), 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
    }

private:
    static constexpr int indicatorSide = 16;
    ActivityIndicator* m_indicator;
    bool m_loading = false;
};

// A card of faint grey with a finer grey outline, around its content.
Card::Look greyBox(qreal fillOpacity, qreal outlineOpacity) {
    const QColor middle = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    return {[=](const QPalette&) { return withOpacity(middle, fillOpacity); },
            [=](const QPalette&) { return withOpacity(middle, outlineOpacity); }};
}

// A column with equal margins on all four sides and the given spacing.
QVBoxLayout* columnLayout(QWidget* widget, int margin, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

PaletteLabel* wrappedLabel(const QString& text, TextStyle style, QFont::Weight weight, PaletteColor color,
                           QWidget* parent) {
    auto* label = new PaletteLabel(text, style, weight, std::move(color), parent);
    label->setWordWrap(true);
    return label;
}

// A heading (grey symbol and title) over a box holding `content`.
QWidget* section(const QString& symbol, const QString& title, QWidget* content, int spacing, QWidget* parent) {
    auto* section = new QWidget(parent);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    // A little taller than the title's line: detailed symbols need the room to read.
    const int symbolSide = qRound(QFontMetrics(textStyleFont(section->font(), TextStyle::Body)).height() * 1.2);
    heading->addWidget(new SymbolIcon(symbol, symbolSide, paletteAnalysisGrey(0.5), section), 0, Qt::AlignVCenter);
    auto* titleLabel = new TonedLabel(title, TextStyle::Body, QFont::DemiBold, Tone::Primary, section);
    titleLabel->setObjectName(QStringLiteral("sectionTitle"));
    heading->addWidget(titleLabel, 0, Qt::AlignVCenter);
    heading->addStretch();

    // A faint fill with an outline three times as strong, content inset by 12.
    auto* box = new Card(greyBox(0.05, 0.15), section);
    content->setParent(box);
    auto* boxLayout = columnLayout(box, 12, 0);
    boxLayout->addWidget(content);

    auto* layout = columnLayout(section, 0, spacing);
    layout->addLayout(heading);
    layout->addWidget(box);
    return section;
}

// The icon sits in a fixed 16-wide column with a stretch below it, so a tip that wraps keeps its
// icon beside its first line.
QWidget* troubleshootingItem(const TroubleshootingTip& tip, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("troubleshootingItem"));
    auto* iconColumn = new QWidget(row);
    iconColumn->setFixedWidth(16);
    auto* iconLayout = new QVBoxLayout(iconColumn);
    // One pixel down from the top to line the symbol up with the caption's first line.
    iconLayout->setContentsMargins(1, 1, 1, 0);
    iconLayout->addWidget(new SymbolIcon(tip.icon, 14, paletteAnalysisGrey(0.5), iconColumn), 0, Qt::AlignHCenter);
    iconLayout->addStretch();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(iconColumn);
    layout->addWidget(wrappedLabel(tip.text, TextStyle::Caption, QFont::Normal, paletteTone(Tone::Secondary), row), 1);
    return row;
}

// Made without a parent: refreshBody hands it to the scroll area, which takes it.
QWidget* loadingView() {
    auto* view = new QWidget;
    auto* layout = columnLayout(view, 32, 16);
    layout->addWidget(new ActivityIndicator(32, 1.0, view), 0, Qt::AlignHCenter);
    auto* text =
        new TonedLabel(QStringLiteral("Analyzing prompt..."), TextStyle::Caption, QFont::Normal, Tone::Secondary, view);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch();
    return view;
}

QWidget* emptyView() {
    auto* view = new QWidget;
    auto* layout = columnLayout(view, 32, 12);
    layout->addWidget(new SymbolIcon(QStringLiteral("stethoscope"), 48, paletteAnalysisGrey(0.6), view), 0,
                      Qt::AlignHCenter);
    auto* text = wrappedLabel(QStringLiteral("Click Analyze to evaluate your prompt"), TextStyle::Caption,
                              QFont::Normal, paletteTone(Tone::Secondary), view);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    layout->addStretch();
    return view;
}

// A banner saying it failed, the message in a section of its own, then the fixed list of tips.
QWidget* errorView(const QString& message) {
    auto* view = new QWidget;
    auto* layout = columnLayout(view, 16, 16);

    auto* banner = new Card(greyBox(0.08, 0.2), view);
    banner->setObjectName(QStringLiteral("failureBanner"));
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(16, 16, 16, 16);
    bannerLayout->setSpacing(12);
    bannerLayout->addWidget(
        new SymbolIcon(QStringLiteral("exclamationmark.triangle.fill"), 32, paletteAnalysisGrey(0.45), banner));
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(4);
    bannerTexts->addWidget(new PaletteLabel(QStringLiteral("Analysis Failed"), TextStyle::Body, QFont::DemiBold,
                                            paletteAnalysisGrey(0.3), banner));
    bannerTexts->addWidget(new TonedLabel(QStringLiteral("Unable to analyze your prompt"), TextStyle::Caption,
                                          QFont::Normal, Tone::Secondary, banner));
    bannerLayout->addLayout(bannerTexts, 1);
    layout->addWidget(banner);

    auto* details = wrappedLabel(message, TextStyle::Caption, QFont::Normal, paletteAnalysisGrey(0.35), nullptr);
    details->setObjectName(QStringLiteral("errorDetailsText"));
    // Selectable so the message can be copied out.
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(section(QStringLiteral("info.circle.fill"), QStringLiteral("Error Details"), details, 12, view));

    auto* tips = new QWidget;
    auto* tipsLayout = columnLayout(tips, 0, 8);
    for (const TroubleshootingTip& tip : troubleshootingTips())
        tipsLayout->addWidget(troubleshootingItem(tip, tips));
    layout->addWidget(
        section(QStringLiteral("wrench.and.screwdriver.fill"), QStringLiteral("Troubleshooting Tips"), tips, 12, view));
    layout->addStretch();
    return view;
}

// Strengths and recommendations are turned into maps with the keys the result views read; an empty
// list leaves out its whole section, heading and all.
QWidget* analysisView(const PromptAnalysis& analysis) {
    auto* view = new QWidget;
    auto* layout = columnLayout(view, 16, 16);
    layout->addWidget(new PromptQualityScore(analysis.rating, analysis.maxRating, view));

    auto* summary =
        wrappedLabel(analysis.summary, TextStyle::Caption, QFont::Normal, paletteTone(Tone::Secondary), nullptr);
    summary->setObjectName(QStringLiteral("summaryText"));
    layout->addWidget(section(QStringLiteral("brain"), QStringLiteral("LLM Interpretation"), summary, 8, view));

    if (!analysis.strengths.isEmpty()) {
        QList<AnalysisItem> strengths;
        for (const PromptAnalysis::Strength& strength : analysis.strengths)
            strengths.append(
                {{QStringLiteral("name"), strength.name}, {QStringLiteral("description"), strength.description}});
        layout->addWidget(section(QStringLiteral("checkmark.seal.fill"), QStringLiteral("Strengths"),
                                  new PromptStrengths(strengths), 12, view));
    }
    if (!analysis.recommendations.isEmpty()) {
        QList<AnalysisItem> recommendations;
        for (const PromptAnalysis::Recommendation& recommendation : analysis.recommendations)
            recommendations.append({{QStringLiteral("name"), recommendation.name},
                                    {QStringLiteral("description"), recommendation.description},
                                    {QStringLiteral("priority"), recommendation.priority}});
        layout->addWidget(section(QStringLiteral("lightbulb.fill"), QStringLiteral("Recommendations"),
                                  new PromptRecommendations(recommendations), 12, view));
    }
    layout->addStretch();
    return view;
}

// Two empty values are the same; otherwise equal JSON means the same analysis, so a repeat result
// does not rebuild the view.
bool sameAnalysis(const std::optional<PromptAnalysis>& a, const std::optional<PromptAnalysis>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Reaching here with a empty means b is empty too, by the check above.
    return !a || a->toJson() == b->toJson();
}

} // namespace

// The first refreshBody builds whatever the state calls for, because the scroll area has no widget
// yet.
VodezoZaruzoPanel::VodezoZaruzoPanel(QWidget* parent)
    : Card(side(), parent) {
    m_header = buildHeader();

    m_bodyArea = new QWidget(this);
    m_bodyArea->setObjectName(QStringLiteral("analysisBody"));
    m_scroll = layOutSideCard(this, m_header, m_bodyArea, QStringLiteral("VodezoZaruzo"));
    m_scroll->setObjectName(QStringLiteral("analysisScroll"));

    refreshHeader();
    refreshBody(std::nullopt);
}

VodezoZaruzoPanel::~VodezoZaruzoPanel() {
    // The popover is a window of its own, so it is closed here rather than left open after the
    // panel goes.
    if (m_help)
        m_help->close();
}

QWidget* VodezoZaruzoPanel::buildHeader() {
    auto* header = new Card(sideHeader(), this);
    header->setObjectName(QStringLiteral("analysisHeader"));
    // The symbol is as tall as a line of the header's font.
    const int symbolSide = QFontMetrics(font()).height();
    auto* symbol = new SymbolIcon(QStringLiteral("stethoscope"), symbolSide, paletteTone(Tone::Primary), header);
    auto* title =
        new TonedLabel(QStringLiteral("VodezoZaruzo"), TextStyle::Body, QFont::DemiBold, Tone::Primary, header);

    m_helpButton = new SymbolButton(
        {QStringLiteral("info.circle"), {}, TextStyle::Caption, QFont::Normal, Tone::Secondary}, header);
    m_helpButton->setObjectName(QStringLiteral("analysisHelpButton"));
    m_helpButton->setToolTip(QStringLiteral("Click for more information about VodezoZaruzo"));
    m_helpButton->setAccessibleName(QStringLiteral("About VodezoZaruzo"));
    connect(m_helpButton, &QAbstractButton::clicked, this, &VodezoZaruzoPanel::toggleHelp);

    m_analyzeButton = new AnalyzeButton(header);
    m_analyzeButton->setObjectName(QStringLiteral("analyzeButton"));
    connect(m_analyzeButton, &QAbstractButton::clicked, this, &VodezoZaruzoPanel::analyzeRequested);

    m_collapseButton = new SideCardCollapseButton(header);
    m_collapseButton->setObjectName(QStringLiteral("analysisCollapseButton"));
    // The panel changes its own state first and then tells the model; if the model reports the
    // same value back, setCollapsed returns at once.
    connect(m_collapseButton, &QAbstractButton::clicked, this, [this] {
        setCollapsed(!m_collapsed);
        Q_EMIT collapsedChanged(m_collapsed);
    });

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addWidget(m_helpButton, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(m_analyzeButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_collapseButton, 0, Qt::AlignVCenter);
    return header;
}

void VodezoZaruzoPanel::bindTo(AnalysisPanelModel& model) {
    // Held by QPointer so a change arriving after the model is destroyed does nothing in show.
    const QPointer<AnalysisPanelModel> bound(&model);
    // Pushes every value on each change; the setters skip unchanged ones, so the view rebuilds
    // only what differs.
    const auto show = [this, bound] {
        if (!bound)
            return;
        setLoading(bound->isLoading());
        setErrorMessage(bound->errorMessage());
        setAnalysis(bound->analysis());
        setPromptEmpty(bound->isPromptEmpty());
        setCollapsed(bound->isCollapsed());
    };
    connect(&model, &AnalysisPanelModel::changed, this, show);
    connect(this, &VodezoZaruzoPanel::analyzeRequested, &model, &AnalysisPanelModel::analyze);
    connect(this, &VodezoZaruzoPanel::collapsedChanged, &model, &AnalysisPanelModel::setCollapsed);
    // Asked each time the help opens, so it names the provider and address chosen at that moment.
    setPrivacyText([bound] {
        const PromptAnalysisManager& manager = bound->manager();
        return analysisPrivacyText(manager.selectedProvider(), manager.ollamaBaseURL());
    });
    // Run once now so the panel matches the model before its first change signal.
    show();
}

// Naming Analysis as changed content rebuilds the view when a new analysis arrives while an
// analysis is already shown.
void VodezoZaruzoPanel::setAnalysis(const std::optional<PromptAnalysis>& analysis) {
    if (sameAnalysis(analysis, m_analysis))
        return;
    m_analysis = analysis;
    refreshBody(AnalysisPanelBody::Analysis);
}

// Naming no content rebuilds the body only if loading changes which view is shown.
void VodezoZaruzoPanel::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    refreshHeader();
    refreshBody(std::nullopt);
}

// Only the Analyze button's enabled state and tooltip depend on it.
void VodezoZaruzoPanel::setPromptEmpty(bool empty) {
    if (empty == m_promptEmpty)
        return;
    m_promptEmpty = empty;
    refreshHeader();
}

void VodezoZaruzoPanel::setErrorMessage(const std::optional<QString>& message) {
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    refreshBody(AnalysisPanelBody::Error);
}

// Only the body hides; the header stays so it can be expanded again.
void VodezoZaruzoPanel::setCollapsed(bool collapsed) {
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_bodyArea->setVisible(!collapsed);
    refreshHeader();
}

int VodezoZaruzoPanel::headerHeight() const {
    // The header's preferred height, not its current one.
    return m_header->sizeHint().height();
}

QAbstractButton* VodezoZaruzoPanel::analyzeButton() const {
    return m_analyzeButton;
}

QAbstractButton* VodezoZaruzoPanel::helpButton() const {
    return m_helpButton;
}

QAbstractButton* VodezoZaruzoPanel::collapseButton() const {
    return m_collapseButton;
}

VodezoZaruzoHelpPopover* VodezoZaruzoPanel::helpPopover() const {
    return m_help;
}

// If a popover is still held, the click closes it instead of opening a second one.
void VodezoZaruzoPanel::toggleHelp() {
    if (m_help) {
        m_help->close();
        return;
    }
    // Before bindTo supplies the text, the privacy section is empty.
    m_help = new VodezoZaruzoHelpPopover(m_privacyText ? m_privacyText() : QString(), this);
    m_help->popUpBelow(m_helpButton);
}

void VodezoZaruzoPanel::refreshHeader() {
    // Always an AnalyzeButton, as buildHeader makes it.
    auto* analyze = static_cast<AnalyzeButton*>(m_analyzeButton);
    analyze->setLoading(m_loading);
    analyze->setEnabled(analyzeButtonEnabled(m_loading, m_promptEmpty));
    analyze->setToolTip(analyzeButtonToolTip(m_promptEmpty));
    m_collapseButton->setCollapsed(m_collapsed);
    m_collapseButton->setToolTip(m_collapsed ? QStringLiteral("Expand Vuravi Virido")
                                             : QStringLiteral("Collapse Vuravi Virido"));
    // The accessible name follows the tooltip, so a screen reader says expand or collapse as it
    // changes.
    m_collapseButton->setAccessibleName(m_collapseButton->toolTip());
}

// Going to loading from an analysis shown changes the kind and rebuilds; a new analysis while one
// is shown keeps the kind but names Analysis, so it rebuilds; a new error message while loading
// names Error, not Loading, so nothing is rebuilt.
void VodezoZaruzoPanel::refreshBody(std::optional<AnalysisPanelBody> changedContent) {
    const AnalysisPanelBody body = analysisPanelBody(m_loading, m_errorMessage, m_analysis.has_value());
    if (m_scroll->widget() && body == m_shownBody && changedContent != body)
        return;
    m_shownBody = body;
    // QScrollArea destroys the widget it held before, so each rebuild replaces the whole view.
    m_scroll->setWidget(buildBody(body));
}

QWidget* VodezoZaruzoPanel::buildBody(AnalysisPanelBody body) {
    QWidget* view = nullptr;
    switch (body) {
    case AnalysisPanelBody::Loading:
        view = loadingView();
        view->setObjectName(QStringLiteral("loadingView"));
        break;
    case AnalysisPanelBody::Error:
        view = errorView(m_errorMessage.value_or(QString()));
        view->setObjectName(QStringLiteral("errorView"));
        break;
    case AnalysisPanelBody::Analysis:
        view = analysisView(*m_analysis);
        view->setObjectName(QStringLiteral("analysisView"));
        break;
    case AnalysisPanelBody::Empty:
        view = emptyView();
        view->setObjectName(QStringLiteral("emptyView"));
        break;
    }
    // The view draws no background of its own over the card.
    view->setAutoFillBackground(false);
    return view;
}
