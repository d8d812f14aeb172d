/*
 * Checks how sideCardHeights divides a column between an optional analysis card and a variables
 * card. It takes the column height, the spacing between the cards, and for each card whether it is
 * collapsed and how high its header is. The data rows try every mix of expanded and collapsed
 * cards in a 1000-high column. The second test covers a column too short for the usual split and
 * one with a negative height.
 */
#include "TestEnvironment.h"
#include "logic/editor/SideCardHeights.h"

// Lets a data row carry either no analysis card or one, so QFETCH can hand it to sideCardHeights.
Q_DECLARE_METATYPE(std::optional<SideCard>)

class TestSideCardHeights : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardsShareTheColumn_data() {
        QTest::addColumn<std::optional<SideCard>>("analysis");
        QTest::addColumn<bool>("variablesCollapsed");
        QTest::addColumn<int>("analysisHeight");
        QTest::addColumn<int>("variablesHeight");

        // A column 1000 high, 16 between the cards, headers 40 (analysis) and 30 (variables) high.
        const SideCard open{false, 40};
        const SideCard closed{true, 40};
        // Variables get 0.3 of 1000 = 300, and analysis takes what is left: 1000 - 16 - 300 = 684.
        QTest::newRow("both expanded: 70 % and 30 %, less the spacing") << std::optional(open) << false << 684 << 300;
        QTest::newRow("analysis expanded alone takes the rest") << std::optional(open) << true << 954 << 30;
        QTest::newRow("variables expanded alone takes the rest") << std::optional(closed) << false << 40 << 944;
        QTest::newRow("both collapsed: headers only") << std::optional(closed) << true << 40 << 30;
        // With no analysis card no spacing is taken, so variables get the full 1000 and analysis
        // 0.
        QTest::newRow("no analysis card, variables expanded") << std::optional<SideCard>() << false << 0 << 1000;
        QTest::newRow("no analysis card, variables collapsed") << std::optional<SideCard>() << true << 0 << 30;
    }

    void cardsShareTheColumn() {
        QFETCH(std::optional<SideCard>, analysis);
        QFETCH(bool, variablesCollapsed);
        QFETCH(int, analysisHeight);
        QFETCH(int, variablesHeight);
        const SideCardHeights heights = sideCardHeights(1000, 16, analysis, {variablesCollapsed, 30});
        QCOMPARE(heights.analysis, analysisHeight);
        QCOMPARE(heights.variables, variablesHeight);
    }

    void aShortColumnSplitsWhatItHas() {
        // 0.3 of 60 is 18, yet half of what is left after the spacing (22) is more: each keeps its share.
        const SideCardHeights heights = sideCardHeights(60, 16, SideCard{false, 40}, {false, 30});
        QCOMPARE(heights.variables, 18);
        QCOMPARE(heights.analysis, 26);
        // A negative column height gives 0, never a negative card height.
        QCOMPARE(sideCardHeights(-5, 16, std::nullopt, {false, 30}).variables, 0);
    }
};

CORVANTHINE_TEST_MAIN(TestSideCardHeights)
#include "test_side_card_heights.moc"
