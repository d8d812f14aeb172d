/*
 * Stacks the analysis card above the variables card inside the padded rectangle, giving each card
 * the height sideCardHeights() works out from the room there and each card's collapsed state and
 * header. Every change goes through relayout(), which computes the target heights and then either
 * places them at once or eases to them over collapseMilliseconds. The ease runs m_animation from 0
 * to 1 and blends each height from m_from to m_to. A card's own collapse signal animates. A
 * resize, a new card or a show or hide places the cards at once.
 */
#include "ui/editor/EditorSideColumn.h"

#include "logic/editor/SideCardHeights.h"
#include "ui/analysis/VodezoZaruzoPanel.h"
#include "ui/editor/PlaceholderPreviewCard.h"

#include <cmath>

EditorSideColumn::EditorSideColumn(PlaceholderPreviewCard* variables, QWidget* parent)
    : QWidget(parent)
    , m_variables(variables) {
    // From here on the column owns the variables card as its child.
    m_variables->setParent(this);
    m_animation.setDuration(collapseMilliseconds);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        // Blends and rounds each height. From 100 to 40 at t = 0.5 gives 100 + lround(-30), which
        // is 70.
        const auto between = [t](int from, int to) { return from + int(std::lround((to - from) * t)); };
        place({between(m_from.analysis, m_to.analysis), between(m_from.variables, m_to.variables)});
    });
    connect(m_variables, &PlaceholderPreviewCard::collapsedChanged, this, [this] { relayout(true); });
}

void EditorSideColumn::setAnalysisCard(VodezoZaruzoPanel* card) {
    m_analysis = card;
    m_analysis->setParent(this);
    // The visibility follows the flag, even when setAnalysisShown() ran before any card was given.
    m_analysis->setVisible(m_analysisShown);
    connect(m_analysis, &VodezoZaruzoPanel::collapsedChanged, this, [this] { relayout(true); });
    relayout(false);
}

void EditorSideColumn::setAnalysisShown(bool shown) {
    if (shown == m_analysisShown)
        return;
    m_analysisShown = shown;
    if (m_analysis)
        m_analysis->setVisible(shown);
    relayout(false);
}

bool EditorSideColumn::isAnalysisShown() const {
    // Shown only once a card exists. The flag can be set before setAnalysisCard() is called.
    return m_analysis && m_analysisShown;
}

QSize EditorSideColumn::sizeHint() const {
    return {idealWidth + padding.left() + padding.right(), 0};
}

QSize EditorSideColumn::minimumSizeHint() const {
    // The least height is the headers stacked. Headers of 40 and 44 with a spacing of 16 and a
    // padding of 12 + 12 give 40 + 44 + 16 + 24, which is 124.
    int cards = m_variables->headerHeight();
    if (isAnalysisShown())
        cards += m_analysis->headerHeight() + cardSpacing;
    return {minimumWidth + padding.left() + padding.right(), cards + padding.top() + padding.bottom()};
}

void EditorSideColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout(false);
}

EditorSideColumn::Heights EditorSideColumn::targetHeights() const {
    const QRect area = rect().marginsRemoved(padding);
    std::optional<SideCard> analysis;
    if (isAnalysisShown())
        analysis = SideCard{m_analysis->isCollapsed(), m_analysis->headerHeight()};
    const SideCardHeights heights = sideCardHeights(area.height(), cardSpacing, analysis,
                                                    {m_variables->isCollapsed(), m_variables->headerHeight()});
    return {heights.analysis, heights.variables};
}

void EditorSideColumn::relayout(bool animated) {
    // Stopping first keeps an ease that is still running from overwriting the new placement with
    // stale blends.
    m_animation.stop();
    m_to = targetHeights();
    // A hidden column has nothing to ease, so it takes its final heights at once.
    if (!animated || !isVisible()) {
        place(m_to);
        return;
    }
    // The ease starts from where the cards stand now. A second flip in the middle of an ease
    // carries on from there instead of jumping.
    m_from = {isAnalysisShown() ? m_analysis->height() : 0, m_variables->height()};
    m_animation.start();
}

void EditorSideColumn::place(const Heights& heights) {
    const QRect area = rect().marginsRemoved(padding);
    int top = area.top();
    if (isAnalysisShown()) {
        m_analysis->setGeometry(area.left(), top, area.width(), heights.analysis);
        top += heights.analysis + cardSpacing;
    }
    m_variables->setGeometry(area.left(), top, area.width(), heights.variables);
}
