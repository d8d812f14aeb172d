#pragma once

#include <QDateTime>
#include <QString>

// How far a moment lies from now, in words: "5 minutes ago", "in 2 days"; the abbreviated style
// shortens the unit ("5 min. ago"). The largest whole unit is used, from seconds to years, counting
// months and years by the calendar.
enum class RelativeDateStyle { Full, Abbreviated };

QString relativeDateText(const QDateTime& date, const QDateTime& now, RelativeDateStyle style);
