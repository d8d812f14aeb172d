/*
 * Checks relativeDateText against one fixed reference instant, in both full and abbreviated
 * wording, for past and future dates. Each row expects the largest whole unit with the remainder
 * dropped. For example, 5 minutes 30 seconds reads as 5 minutes, and one second short of a month
 * reads as 4 weeks.
 */
#include "TestEnvironment.h"
#include "logic/history/RelativeDateFormatter.h"

#include <QTimeZone>

class TestRelativeDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesTheLargestWholeUnit_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("abbreviated");
        // Fixed in UTC, so the expected texts do not depend on the machine's time zone.
        const QDateTime now = QDateTime(QDate(2024, 5, 20), QTime(12, 0), QTimeZone::utc());
        QTest::newRow("now") << now << "0 seconds ago"
                             << "0 sec. ago";
        QTest::newRow("one second") << now.addSecs(-1) << "1 second ago"
                                    << "1 sec. ago";
        QTest::newRow("59 seconds") << now.addSecs(-59) << "59 seconds ago"
                                    << "59 sec. ago";
        QTest::newRow("minutes") << now.addSecs(-5 * 60 - 30) << "5 minutes ago"
                                 << "5 min. ago";
        QTest::newRow("one hour") << now.addSecs(-3600) << "1 hour ago"
                                  << "1 hr. ago";
        QTest::newRow("one day") << now.addDays(-1) << "1 day ago"
                                 << "1 day ago";
        QTest::newRow("six days") << now.addDays(-6) << "6 days ago"
                                  << "6 days ago";
        // 15 days is 2 whole weeks; the extra day is dropped.
        QTest::newRow("two weeks") << now.addDays(-15) << "2 weeks ago"
                                   << "2 wk. ago";
        QTest::newRow("one month") << now.addMonths(-1) << "1 month ago"
                                   << "1 mo. ago";
        // A month back from the reference spans 30 days here, so one second less is 4 whole weeks.
        QTest::newRow("just under a month") << now.addMonths(-1).addSecs(1) << "4 weeks ago"
                                            << "4 wk. ago";
        QTest::newRow("years") << now.addYears(-2).addDays(-3) << "2 years ago"
                               << "2 yr. ago";
        // A date after the reference reads "in …" instead of "… ago".
        QTest::newRow("future") << now.addSecs(180) << "in 3 minutes"
                                << "in 3 min.";
    }

    void namesTheLargestWholeUnit() {
        QFETCH(QDateTime, date);
        QFETCH(QString, full);
        QFETCH(QString, abbreviated);
        // This must be the same instant the data slot used, since every row's date was built as an
        // offset from it.
        const QDateTime now = QDateTime(QDate(2024, 5, 20), QTime(12, 0), QTimeZone::utc());
        QCOMPARE(relativeDateText(date, now, RelativeDateStyle::Full), full);
        QCOMPARE(relativeDateText(date, now, RelativeDateStyle::Abbreviated), abbreviated);
    }
};

CORVANTHINE_TEST_MAIN(TestRelativeDate)
#include "test_relative_date.moc"
