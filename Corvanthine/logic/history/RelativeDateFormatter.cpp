/*
 * Picks one unit for the distance between two moments and words it as a count and a unit name,
 * full or abbreviated. Below a day the unit follows from the seconds alone. From a day on, whole
 * calendar months in local time choose between years and months, and weeks or days are used below
 * one month.
 */
#include "logic/history/RelativeDateFormatter.h"

namespace {

enum class Unit { Second, Minute, Hour, Day, Week, Month, Year };

QString unitName(Unit unit, qint64 count, RelativeDateStyle style) {
    const bool one = count == 1;
    if (style == RelativeDateStyle::Abbreviated) {
        switch (unit) {
        case Unit::Second:
            return QStringLiteral("sec.");
        case Unit::Minute:
            return QStringLiteral("min.");
        case Unit::Hour:
            return QStringLiteral("hr.");
        case Unit::Day:
            // Only days keep a singular and a plural in the abbreviated style; every other
            // abbreviation serves both counts.
            return one ? QStringLiteral("day") : QStringLiteral("days");
        case Unit::Week:
            return QStringLiteral("wk.");
        case Unit::Month:
            return QStringLiteral("mo.");
        case Unit::Year:
            return QStringLiteral("yr.");
        }
    }
    switch (unit) {
    case Unit::Second:
        return one ? QStringLiteral("second") : QStringLiteral("seconds");
    case Unit::Minute:
        return one ? QStringLiteral("minute") : QStringLiteral("minutes");
    case Unit::Hour:
        return one ? QStringLiteral("hour") : QStringLiteral("hours");
    case Unit::Day:
        return one ? QStringLiteral("day") : QStringLiteral("days");
    case Unit::Week:
        return one ? QStringLiteral("week") : QStringLiteral("weeks");
    case Unit::Month:
        return one ? QStringLiteral("month") : QStringLiteral("months");
    case Unit::Year:
        return one ? QStringLiteral("year") : QStringLiteral("years");
    }
    return {};
}

// Whole calendar months from `earlier` to `later` (local time): a month counts once its day and
// time of day have come round again.
qint64 wholeMonths(const QDateTime& earlier, const QDateTime& later) {
    const QDateTime from = earlier.toLocalTime();
    const QDateTime to = later.toLocalTime();
    // Example: from 15 March 10:00 to 15 April 09:00 the raw count is 1, but 15 March plus one
    // month is 15 April 10:00, which lies after the later moment, so the count drops to 0.
    qint64 months = qint64(to.date().year() - from.date().year()) * 12 + (to.date().month() - from.date().month());
    if (months > 0 && from.addMonths(int(months)) > to)
        --months;
    return qMax<qint64>(0, months);
}

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now, RelativeDateStyle style) {
    // A future date swaps the two ends, so the distance stays positive and only the wording
    // changes.
    const bool future = date > now;
    const QDateTime earlier = future ? now : date;
    const QDateTime later = future ? date : now;
    const qint64 seconds = earlier.secsTo(later);

    Unit unit = Unit::Second;
    qint64 count = seconds;
    // Example: 10 days with no whole month gives 10 / 7 = 1 week, 3 days gives 3 days, and 40 days
    // spanning one calendar month gives 1 month.
    if (seconds >= 24 * 3600) {
        const qint64 months = wholeMonths(earlier, later);
        if (months >= 12) {
            unit = Unit::Year;
            count = months / 12;
        } else if (months >= 1) {
            unit = Unit::Month;
            count = months;
        } else if (seconds >= 7 * 24 * 3600) {
            unit = Unit::Week;
            count = seconds / (7 * 24 * 3600);
        } else {
            unit = Unit::Day;
            count = seconds / (24 * 3600);
        }
    } else if (seconds >= 3600) {
        unit = Unit::Hour;
        count = seconds / 3600;
    } else if (seconds >= 60) {
        unit = Unit::Minute;
        count = seconds / 60;
    }

    const QString amount = QString::number(count) + QLatin1Char(' ') + unitName(unit, count, style);
    return future ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}
