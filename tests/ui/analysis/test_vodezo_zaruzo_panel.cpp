/*
 * Tests the VodezoZaruzo panel's body, buttons and help popover, and the result views it shows, by
 * setting its inputs and reading widgets back by object name. The Panel fixture shows the panel
 * alone in a window at side-column size and finds the body as the widget of the scroll area named
 * analysisScroll. The body is chosen from a loading flag, an optional error message and an
 * optional analysis: loading first, then error, then analysis, then the empty view. Collapsing
 * hides the body while the header's buttons keep working.
 */
#include "TestEnvironment.h"
#include "ui/analysis/AnalysisResultViews.h"
#include "ui/analysis/VodezoZaruzoHelpPopover.h"
#include "ui/analysis/VodezoZaruzoPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>

// Declared as metatypes so the data tables can carry these types in columns and QFETCH can read
// them back.
Q_DECLARE_METATYPE(PromptAnalysis)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The defaults give one strength and one recommendation of HIGH priority; passing empty lists
// yields an analysis with no list sections.
PromptAnalysis sampleAnalysis(QList<PromptAnalysis::Strength> strengths = {{"Clear goal", "Says what it wants."}},
                              QList<PromptAnalysis::Recommendation> recommendations = {
                                  {"Add an example", "Show one output.", "HIGH"}}) {
    PromptAnalysis analysis;
    // A rating of 7 out of 10, which the analysis view labels Good.
    analysis.rating = 7;
    analysis.maxRating = 10;
    analysis.summary = QStringLiteral("A request for a summary.");
    analysis.strengths = std::move(strengths);
    analysis.recommendations = std::move(recommendations);
    return analysis;
}

// The panel as the editor shows it: a window of its own, sized like the side column.
struct Panel {
    QWidget window;
    // Parented to the window, which owns it and deletes it with the fixture.
    VodezoZaruzoPanel* panel = new VodezoZaruzoPanel(&window);

    Panel() {
        window.resize(450, 700);
        panel->setGeometry(0, 0, 450, 700);
        window.show();
        [this] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    }

    QWidget* bodyView() const {
        auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("analysisScroll"));
        // Null when the panel has no scroll area of that name; bodyShown() relies on that.
        return scroll ? scroll->widget() : nullptr;
    }
    // Titles come back in findChildren order, and the tests compare them as ordered lists.
    QStringList sectionTitles() const {
        QStringList titles;
        for (QLabel* label : bodyView()->findChildren<QLabel*>(QStringLiteral("sectionTitle")))
            titles.append(label->text());
        return titles;
    }
    // Visible relative to the window, so a body hidden by collapsing counts as not shown even
    // though the window is on screen.
    bool bodyShown() const { return bodyView() && bodyView()->isVisibleTo(&window); }
    void click(QWidget* target) const { QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center()); }
};

} // namespace

class TestVodezoZaruzoPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodyFollowsTheInputs_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<bool>("analysis");
        QTest::addColumn<QString>("view");
        const std::optional<QString> none;
        const std::optional<QString> failure(QStringLiteral("Analysis failed: x"));
        // Every row sets all three inputs in the order error, analysis, loading; the expected view
        // shows which input wins, and an earlier setter can still win over a later one.
        QTest::newRow("loading beats error and result") << true << failure << true << QStringLiteral("loadingView");
        QTest::newRow("error beats result") << false << failure << true << QStringLiteral("errorView");
        // An engaged optional holding an empty string still selects the error view; only nullopt
        // counts as no error.
        QTest::newRow("empty error text")
            << false << std::optional<QString>(QString()) << false << QStringLiteral("errorView");
        QTest::newRow("result") << false << none << true << QStringLiteral("analysisView");
        QTest::newRow("nothing yet") << false << none << false << QStringLiteral("emptyView");
    }
    void bodyFollowsTheInputs() {
        QFETCH(bool, loading);
        QFETCH(std::optional<QString>, error);
        QFETCH(bool, analysis);
        QFETCH(QString, view);
        Panel panel;
        panel.panel->setErrorMessage(error);
        panel.panel->setAnalysis(analysis ? std::optional(sampleAnalysis()) : std::nullopt);
        panel.panel->setLoading(loading);
        QCOMPARE(panel.bodyView()->objectName(), view);
        QVERIFY(panel.bodyShown());
    }

    void errorViewShowsTheTextAndTheTips() {
        Panel panel;
        panel.panel->setErrorMessage(QStringLiteral("Analysis failed: Invalid Ollama URL."));
        // The error text is shown exactly as given, under two section titles, with four
        // troubleshooting items.
        QCOMPARE(panel.bodyView()->findChild<QLabel*>(QStringLiteral("errorDetailsText"))->text(),
                 QStringLiteral("Analysis failed: Invalid Ollama URL."));
        QCOMPARE(panel.sectionTitles(),
                 (QStringList{QStringLiteral("Error Details"), QStringLiteral("Troubleshooting Tips")}));
        QCOMPARE(panel.bodyView()->findChildren<QWidget*>(QStringLiteral("troubleshootingItem")).size(), 4);
        QStringList texts;
        for (QLabel* label : panel.bodyView()->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Analysis Failed")));
        QVERIFY(texts.contains(QStringLiteral("Check the Ollama settings in Settings → Advanced")));
        // Joins every label's text and checks that this word appears in none of them.
        QVERIFY(!texts.join(' ').contains(QStringLiteral("Apple")));
    }

    void analysisViewShowsItsSections_data() {
        QTest::addColumn<PromptAnalysis>("analysis");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("full") << sampleAnalysis()
                              << QStringList{QStringLiteral("LLM Interpretation"), QStringLiteral("Strengths"),
                                             QStringLiteral("Recommendations")};
        // Empty strength and recommendation lists drop their sections, leaving only the
        // interpretation section.
        QTest::newRow("no lists") << sampleAnalysis({}, {}) << QStringList{QStringLiteral("LLM Interpretation")};
        PromptAnalysis emptySummary = sampleAnalysis({}, {});
        emptySummary.summary.clear();
        // An empty summary still keeps the interpretation section, with an empty summary label.
        QTest::newRow("empty summary") << emptySummary << QStringList{QStringLiteral("LLM Interpretation")};
    }
    void analysisViewShowsItsSections() {
        QFETCH(PromptAnalysis, analysis);
        QFETCH(QStringList, titles);
        Panel panel;
        panel.panel->setAnalysis(analysis);
        QCOMPARE(panel.sectionTitles(), titles);
        QCOMPARE(panel.bodyView()->findChild<QLabel*>(QStringLiteral("summaryText"))->text(), analysis.summary);
        QCOMPARE(panel.bodyView()->findChild<QLabel*>(QStringLiteral("ratingLabel"))->text(),
                 QString::number(analysis.rating));
        // The maximum is shown as a slash and the number, so a maxRating of 10 reads "/ 10".
        QCOMPARE(panel.bodyView()->findChild<QLabel*>(QStringLiteral("maxRatingLabel"))->text(),
                 QStringLiteral("/ 10"));
        QCOMPARE(panel.bodyView()->findChild<QLabel*>(QStringLiteral("scoreLabel"))->text(), QStringLiteral("Good"));
    }

    void recommendationsShowTheirBadge() {
        Panel panel;
        panel.panel->setAnalysis(
            sampleAnalysis({}, {{"Add an example", "Show one output.", "HIGH"}, {"Trim", "Shorter.", "very high"}}));
        const QList<PriorityBadge*> badges =
            panel.bodyView()->findChildren<PriorityBadge*>(QStringLiteral("priorityBadge"));
        QCOMPARE(badges.size(), 2);
        // Badges title-case the priority text: HIGH becomes High and "very high" becomes Very
        // High.
        QCOMPARE(badges[0]->text(), QStringLiteral("High"));
        QCOMPARE(badges[1]->text(), QStringLiteral("Very High"));
    }

    // The list views leave out what a missing key would show.
    void itemsWithMissingKeys() {
        // Each map is one item: the first has only a description and the second no keys, so both
        // make a row but only one label is made, and no badge without a priority.
        PromptRecommendations recommendations({{{QStringLiteral("description"), QStringLiteral("only text")}}, {}});
        QCOMPARE(recommendations.findChildren<QWidget*>(QStringLiteral("recommendationRow")).size(), 2);
        QVERIFY(recommendations.findChildren<PriorityBadge*>(QStringLiteral("priorityBadge")).isEmpty());
        QCOMPARE(recommendations.findChildren<QLabel*>().size(), 1);
        PromptStrengths strengths({{{QStringLiteral("description"), QStringLiteral("d")}}, {}});
        QCOMPARE(strengths.findChildren<QWidget*>(QStringLiteral("strengthRow")).size(), 2);
        QCOMPARE(strengths.findChildren<QLabel*>().size(), 1);
    }

    void scoreGreyFollowsTheVerdict() {
        // With the first two arguments 5 and 0 the level is 0.4, with 0 and 0 it is 0.6, and with
        // 4 and 10 it is 0.5.
        QCOMPARE(PromptQualityScore(5, 0, nullptr).greyLevel(), 0.4);
        QCOMPARE(PromptQualityScore(0, 0, nullptr).greyLevel(), 0.6);
        QCOMPARE(PromptQualityScore(4, 10, nullptr).greyLevel(), 0.5);
    }

    void analyzeButtonState_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("promptEmpty");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("toolTip");
        // Enabled only when not loading and the prompt is not empty; the tooltip depends only on
        // whether the prompt is empty.
        QTest::newRow("ready") << false << false << true << QStringLiteral("Analyze prompt quality");
        QTest::newRow("empty prompt") << false << true << false << QStringLiteral("Write a prompt to analyze");
        QTest::newRow("loading") << true << false << false << QStringLiteral("Analyze prompt quality");
        QTest::newRow("loading, empty") << true << true << false << QStringLiteral("Write a prompt to analyze");
    }
    void analyzeButtonState() {
        QFETCH(bool, loading);
        QFETCH(bool, promptEmpty);
        QFETCH(bool, enabled);
        QFETCH(QString, toolTip);
        Panel panel;
        panel.panel->setPromptEmpty(promptEmpty);
        panel.panel->setLoading(loading);
        QAbstractButton* analyze = panel.panel->analyzeButton();
        QCOMPARE(analyze->isEnabled(), enabled);
        QCOMPARE(analyze->toolTip(), toolTip);
        QSignalSpy pressed(panel.panel, &VodezoZaruzoPanel::analyzeRequested);
        panel.click(analyze);
        // A click on a disabled button emits nothing, so the spy's count matches the enabled
        // state.
        QCOMPARE(pressed.size(), enabled ? 1 : 0);
    }

    void collapseShowsTheHeaderOnly() {
        Panel panel;
        panel.panel->setPromptEmpty(false);
        QSignalSpy collapsed(panel.panel, &VodezoZaruzoPanel::collapsedChanged);
        QAbstractButton* chevron = panel.panel->collapseButton();
        QCOMPARE(chevron->toolTip(), QStringLiteral("Collapse Vuravi Virido"));
        // One click emits collapsedChanged once, hides the body and switches the chevron's tooltip
        // and symbol to expanding.
        panel.click(chevron);
        QCOMPARE(collapsed.size(), 1);
        QVERIFY(panel.panel->isCollapsed());
        QVERIFY(!panel.bodyShown());
        QCOMPARE(chevron->toolTip(), QStringLiteral("Expand Vuravi Virido"));
        QCOMPARE(chevron->property("symbolName").toString(), QStringLiteral("chevron.down"));

        // Analyze works as when expanded.
        QSignalSpy pressed(panel.panel, &VodezoZaruzoPanel::analyzeRequested);
        panel.click(panel.panel->analyzeButton());
        QCOMPARE(pressed.size(), 1);

        // Expanding shows the body for the inputs of that moment.
        panel.panel->setErrorMessage(QStringLiteral("late"));
        // The error was set while collapsed, so the view shown now must come from the current
        // inputs, not from those before collapsing.
        panel.click(chevron);
        QVERIFY(!panel.panel->isCollapsed());
        QVERIFY(panel.bodyShown());
        QCOMPARE(panel.bodyView()->objectName(), QStringLiteral("errorView"));
    }

    void helpOpensAndClosesWithTheSameButton() {
        Panel panel;
        // Passed as a function returning the text; the popover's labels must include what it
        // returns.
        panel.panel->setPrivacyText([] { return QStringLiteral("Prompts go to http://localhost:11434."); });
        QAbstractButton* help = panel.panel->helpButton();
        QCOMPARE(help->toolTip(), QStringLiteral("Click for more information about VodezoZaruzo"));
        panel.click(help);
        QVERIFY(panel.panel->helpPopover());
        // The popover exists right after the click but may only become visible after later events,
        // hence the polling check.
        QTRY_VERIFY(panel.panel->helpPopover()->isVisible());
        QCOMPARE(panel.panel->helpPopover()->width(), VodezoZaruzoHelpPopover::popoverWidth);
        QStringList texts;
        for (QLabel* label : panel.panel->helpPopover()->findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Prompts go to http://localhost:11434.")));
        QVERIFY(texts.contains(QStringLiteral("About VodezoZaruzo")));

        panel.click(help);
        // The second click on the same button closes and removes the popover.
        QTRY_VERIFY(!panel.panel->helpPopover());
        // The press that closed it did not open it again.
        QTest::qWait(50);
        // The 50 ms wait gives any reopening from that press time to happen before this check.
        QVERIFY(!panel.panel->helpPopover());
    }
};

CORVANTHINE_TEST_MAIN_WITH(QApplication, TestVodezoZaruzoPanel)
#include "test_vodezo_zaruzo_panel.moc"
