/*
 * Checks fitChipWidths, which shrinks a row of natural chip widths to fit an available width,
 * given the spacing between chips (6) and a floor no chip is cut below (30). A data table pins
 * exact results for typical rows. A sweep checks that any row that has to shrink ends up filling
 * its room to the pixel.
 */
#include "TestEnvironment.h"
#include "logic/library/ChipWidths.h"

#include <numeric>

using Widths = QList<int>;

class TestChipWidths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths_data() {
        QTest::addColumn<Widths>("natural");
        QTest::addColumn<int>("available");
        QTest::addColumn<Widths>("expected");

        // Spacing 6, floor 30 throughout.
        QTest::newRow("none") << Widths{} << 100 << Widths{};
        QTest::newRow("all fit") << Widths{40, 50, 60} << 162 << Widths{40, 50, 60};
        // Room 200 less two gaps of 6 leaves 188; 40 and 50 keep their width, so the 120 chip gets
        // 188 - 90 = 98.
        QTest::newRow("one too wide: the widest gives way") << Widths{40, 50, 120} << 200 << Widths{40, 50, 98};
        QTest::newRow("two wide ones share what is left") << Widths{40, 100, 120} << 200 << Widths{40, 74, 74};
        // Room 195 less 12 leaves 183; the 40 chip fits, so 143 is split over two cut chips as 71
        // each with 1 left, and that pixel goes to the first.
        QTest::newRow("leftover pixels go to the first cut chips") << Widths{100, 40, 100} << 195 << Widths{72, 40, 71};
        QTest::newRow("all cut to one width") << Widths{80, 90, 100, 110} << 218 << Widths{50, 50, 50, 50};
        // Room 80 less 12 leaves 68; the 20 chip fits, and 48 would give the others 24 each, so
        // both stop at the floor of 30 and the row needs 92.
        QTest::newRow("never below the floor, the row runs over") << Widths{80, 90, 20} << 80 << Widths{30, 30, 20};
    }

    void widths() {
        QFETCH(Widths, natural);
        QFETCH(int, available);
        QFETCH(Widths, expected);
        const Widths widths = fitChipWidths(natural, available, 6, 30);
        QCOMPARE(widths, expected);
        // Every chip stays, none wider than it needs.
        QCOMPARE(widths.size(), natural.size());
        for (qsizetype i = 0; i < widths.size(); ++i)
            QVERIFY(widths.at(i) <= natural.at(i));
    }

    void shrunkRowsFillTheirRoomExactly() {
        const Widths natural{130, 47, 260, 90};
        // The natural row needs 527 plus 18 of spacing, more than every room tried, and the
        // smallest room still leaves 132, more than four floors of 30, so every room can be met
        // exactly.
        for (int available = 150; available < 540; available += 7) {
            const Widths widths = fitChipWidths(natural, available, 6, 30);
            // Three gaps between four chips add 6 * 3 to the chips' sum.
            const int used = std::accumulate(widths.begin(), widths.end(), 0) + 6 * 3;
            QVERIFY2(used == available, qPrintable(QStringLiteral("room %1, used %2").arg(available).arg(used)));
        }
    }
};

CORVANTHINE_TEST_MAIN(TestChipWidths)
#include "test_chip_widths.moc"
