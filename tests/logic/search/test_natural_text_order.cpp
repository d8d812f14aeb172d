/*
 * Checks naturalTextLessThan as a sort comparator: digit runs compare by value, case is ignored,
 * and accented letters sort beside their base letter. Names that differ only in case compare
 * equal, so a stable sort keeps them in input order.
 */
#include "TestEnvironment.h"
#include "logic/search/NaturalTextOrder.h"

#include <QCoreApplication>
#include <algorithm>

class NaturalTextOrderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sortsAsPeopleRead_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value")
            << QStringList{"Tag 10", "Tag 2", "Tag 1"} << QStringList{"Tag 1", "Tag 2", "Tag 10"};
        // "Alpha" comes before "alpha2" because it is a prefix of it, and "beta" comes before
        // "Beta1" the same way.
        QTest::newRow("case ignored") << QStringList{"beta", "Alpha", "alpha2", "Beta1"}
                                      << QStringList{"Alpha", "alpha2", "beta", "Beta1"};
        QTest::newRow("accents beside their letter")
            << QStringList{"zebra", "Émile", "eagle"} << QStringList{"eagle", "Émile", "zebra"};
    }
    void sortsAsPeopleRead() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        std::stable_sort(names.begin(), names.end(), naturalTextLessThan);
        QCOMPARE(names, expected);
    }

    void equalNamesKeepTheirOrder() {
        QVERIFY(!naturalTextLessThan(QStringLiteral("Work"), QStringLiteral("work")));
        QVERIFY(!naturalTextLessThan(QStringLiteral("work"), QStringLiteral("Work")));
    }
};

CORVANTHINE_TEST_MAIN(NaturalTextOrderTest)
#include "test_natural_text_order.moc"
