/*
 * Converts identifiers and dates between their values and the text of a backup file. Identifiers
 * are written uppercase without braces and read only in the hyphenated 8-4-4-4-12 hex form, in
 * either case. Dates are written as whole UTC seconds with a trailing Z. They are read from the
 * ISO form with an optional fraction and either Z or a ±hh:mm offset, then turned into UTC.
 * Anything outside these forms is rejected, not repaired.
 */
#include "BackupValues.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Only used on captures the pattern has limited to ASCII digits, so toInt cannot fail on them.
int digits(QStringView text) {
    return text.toInt();
}

} // namespace

QString backupIdText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// The shape check runs first because QUuid::fromString also takes other forms, such as one in
// braces.
std::optional<QUuid> parseBackupId(const QString& text) {
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Positions 8, 13, 18 and 23 are the hyphens of the 8-4-4-4-12 grouping; every other
        // position must be a hex digit.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Milliseconds are dropped: 12:00:00.750 is written as 12:00:00Z.
QString backupDateText(const QDateTime& date) {
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseBackupDate(const QString& text) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
        "(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?(?:(Z)|([+-])(\\d{2}):(\\d{2}))")));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(digits(match.capturedView(1)), digits(match.capturedView(2)), digits(match.capturedView(3)));
    // The fraction becomes milliseconds by padding or truncating to three digits: "5" gives 500,
    // "123456" gives 123, and no fraction gives 0.
    const QString fraction = match.captured(7).leftJustified(3, u'0').left(3);
    const QTime time(digits(match.capturedView(4)), digits(match.capturedView(5)), digits(match.capturedView(6)),
                     fraction.toInt());
    // Catches values the pattern lets through, such as a 30 February or an hour of 25.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    // An empty Z capture means an offset was given instead.
    if (match.capturedLength(8) == 0) {
        const int hours = digits(match.capturedView(10));
        const int minutes = digits(match.capturedView(11));
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // For "+02:30" this gives 9000 seconds, so 10:00+02:30 becomes 07:30 UTC through
        // addSecs(-9000).
        offsetSeconds = (hours * 60 + minutes) * 60 * (match.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime date = QDateTime(day, time, Qt::UTC).addSecs(-offsetSeconds);
    // Written back, a date must read the same: four-digit years only.
    if (date.date().year() < 1 || date.date().year() > 9999)
        return std::nullopt;
    return date;
}
