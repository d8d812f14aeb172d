/*
 * Writes and strictly reads the two value forms a backup file uses: UUIDs as upper-case 8-4-4-4-12
 * text, and UTC moments as yyyy-MM-ddTHH:mm:ssZ. The writers append into a byte buffer with their
 * quotes, and the text forms strip those quotes again. Dates are built by hand from Julian days
 * with floored division, so moments before 1970 land on the right day. The readers check the exact
 * layout first and give nothing for any other input.
 */
#include "logic/backup/BackupValues.h"

#include <array>

namespace {

constexpr qint64 msecsPerDay = 86'400'000;
// The Julian day of 1970-01-01.
constexpr qint64 unixEpochDay = 2'440'588;

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The value of `count` ASCII digits from `at`, or -1 when one of them is not a digit.
int digits(QStringView text, qsizetype at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Writes `value` zero-padded to exactly `count` digits, from the right: 33 with a count of 4 gives
// 0033. Digits above `count` are dropped, so callers keep their values in range.
void appendDigits(char*& cursor, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        cursor[i] = char('0' + value % 10);
        value /= 10;
    }
    cursor += count;
}

// Rounds toward negative infinity for a positive divisor, where / rounds toward zero: -1500 / 1000
// gives -1 with remainder -500, so the result is -2.
qint64 floorDivide(qint64 value, qint64 divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

} // namespace

QString backupIdText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

void appendBackupId(QByteArray& out, const QUuid& id) {
    const QByteArray text = id.toByteArray(QUuid::WithoutBraces);
    out.append('"');
    for (char c : text)
        out.append(c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c);
    out.append('"');
}

std::optional<QUuid> parseBackupId(QStringView text) {
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Positions 8, 13, 18 and 23 are the hyphens of the 8-4-4-4-12 grouping, and every other
        // place must be a hexadecimal digit. This turns away braces and any other layout before
        // QUuid reads the text.
        const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPlace ? text.at(i) != u'-' : !isHexDigit(text.at(i)))
            return std::nullopt;
    }
    return QUuid::fromString(text);
}

QString backupDateText(const QDateTime& date) {
    QByteArray text;
    appendBackupDate(text, date);
    // appendBackupDate writes the quotes too, so mid drops the first and last byte.
    return QString::fromLatin1(text.mid(1, text.size() - 2));
}

void appendBackupDate(QByteArray& out, const QDateTime& date) {
    if (date.isValid()) {
        appendBackupDate(out, date.toMSecsSinceEpoch());
        return;
    }
    // An invalid date is written as the quoted text Z alone.
    out.append("\"Z\"");
}

void appendBackupDate(QByteArray& out, qint64 msecsSinceEpoch) {
    const qint64 seconds = floorDivide(msecsSinceEpoch, 1000);
    // Flooring keeps secondOfDay between 0 and 86399: -1 ms gives second -1 and day -1
    // (1969-12-31), so secondOfDay is 86399, that is 23:59:59.
    const qint64 day = floorDivide(seconds, 86400);
    const QDate date = QDate::fromJulianDay(unixEpochDay + day);
    if (date.year() < 1 || date.year() > 9999) {
        // Outside four-digit years the general form is kept, which no reader takes back.
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC);
        out.append('"').append(moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()).append("Z\"");
        return;
    }
    const int secondOfDay = int(seconds - day * 86400);
    // 22 bytes: two quotes, 14 digits, five separators and the Z.
    std::array<char, 22> text;
    char* cursor = text.data();
    *cursor++ = '"';
    appendDigits(cursor, date.year(), 4);
    *cursor++ = '-';
    appendDigits(cursor, date.month(), 2);
    *cursor++ = '-';
    appendDigits(cursor, date.day(), 2);
    *cursor++ = 'T';
    appendDigits(cursor, secondOfDay / 3600, 2);
    *cursor++ = ':';
    appendDigits(cursor, secondOfDay / 60 % 60, 2);
    *cursor++ = ':';
    appendDigits(cursor, secondOfDay % 60, 2);
    *cursor++ = 'Z';
    *cursor++ = '"';
    out.append(text.data(), cursor - text.data());
}

std::optional<QDateTime> parseBackupDate(QStringView text) {
    // yyyy-MM-ddTHH:mm:ss, then an optional fraction of 1 to 9 digits, then "Z" or ±hh:mm.
    if (text.size() < 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    // Twenty characters at least hold the fixed fields plus one more for the zone or fraction, so
    // these fixed-place reads stay inside the text.
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), dayOfMonth = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    qsizetype at = 19;
    int millisecond = 0;
    if (text[at] == u'.') {
        const qsizetype first = ++at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        const qsizetype count = at - first;
        if (count < 1 || count > 9)
            return std::nullopt;
        // Only the first three fraction digits count, padded with zeros and cut rather than
        // rounded: .5 gives 500 ms, and .123456 gives 123.
        for (qsizetype i = 0; i < 3; ++i)
            millisecond = millisecond * 10 + (i < count ? text[first + i].unicode() - u'0' : 0);
    }
    // After the seconds and any fraction, only a final Z or a final six-character ±hh:mm may
    // follow. The length tests come first, so the reads after them stay in range.
    int offsetSeconds = 0;
    if (at + 1 == text.size() && text[at] == u'Z') {
        // in UTC already
    } else if (at + 6 == text.size() && (text[at] == u'+' || text[at] == u'-') && text[at + 3] == u':') {
        const int hours = digits(text, at + 1, 2), minutes = digits(text, at + 4, 2);
        if (hours < 0 || minutes < 0 || hours > 23 || minutes > 59)
            return std::nullopt;
        // The offset is taken away to reach UTC: 10:00:00+02:00 gives offsetSeconds 7200, and so
        // 08:00:00Z.
        offsetSeconds = (hours * 60 + minutes) * 60 * (text[at] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const QDate day(year, month, dayOfMonth);
    const QTime time(hour, minute, second, millisecond);
    // QDate and QTime turn away what the digits allow but the calendar does not, such as month 13,
    // February 30 or hour 24.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    const qint64 msecs =
        (day.toJulianDay() - unixEpochDay) * msecsPerDay + time.msecsSinceStartOfDay() - qint64(offsetSeconds) * 1000;
    // An offset under a day moves the moment by at most one day, so only years 1 and 9999 can
    // leave the range: 9999-12-31T23:30:00-01:00 falls in year 10000.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    // Written back, a date must read the same: four-digit years only.
    if ((year == 1 || year == 9999) && (date.date().year() < 1 || date.date().year() > 9999))
        return std::nullopt;
    return date;
}
