#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// How the result views rate a score and a recommendation's priority. The palette is monochrome:
// the verdict and the urgency are told by a grey level, darker meaning better or more urgent.

enum class ScoreVerdict { Good, Okay, NeedsWork };

// The plain ratio rating / maxRating: at least 0.7 is Good, at least 0.4 Okay, anything less Needs
// Work, also for a negative maximum (-5 of -10 is 0.5, Okay). A maximum of 0 reads as the division
// would: a positive rating as infinitely good, 0 (no ratio at all) and a negative one as Needs Work.
ScoreVerdict scoreVerdict(qint64 rating, qint64 maxRating);
// "Good", "Okay" or "Needs Work".
QString scoreLabel(ScoreVerdict verdict);
// 0.4, 0.5 or 0.6.
double scoreGreyLevel(ScoreVerdict verdict);

// The priority lowercased and compared whole, untrimmed: "high" 0.4, "medium" 0.5, anything else 0.6.
double priorityGreyLevel(const QString& priority);
// A missing priority is drawn like "low".
double priorityDotGreyLevel(const std::optional<QString>& priority);
// The priority capitalised word by word ("HIGH" reads "High", "very high" "Very High"); words are
// separated by white space only, so "must-have" reads "Must-have".
QString priorityBadgeText(const QString& priority);
