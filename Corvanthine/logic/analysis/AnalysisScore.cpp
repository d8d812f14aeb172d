/*
 * Maps analysis scores and recommendation priorities to verdicts, labels and grey levels for the
 * result views; each function is a pure mapping with no state.
 */
#include "logic/analysis/AnalysisScore.h"

ScoreVerdict scoreVerdict(qint64 rating, qint64 maxRating) {
    if (maxRating == 0)
        return rating > 0 ? ScoreVerdict::Good : ScoreVerdict::NeedsWork;
    const double ratio = double(rating) / double(maxRating);
    // For example, 7 of 10 gives 0.7, Good; 6 of 10 gives 0.6, Okay; 3 of 10 gives 0.3, Needs
    // Work.
    if (ratio >= 0.7)
        return ScoreVerdict::Good;
    if (ratio >= 0.4)
        return ScoreVerdict::Okay;
    return ScoreVerdict::NeedsWork;
}

QString scoreLabel(ScoreVerdict verdict) {
    switch (verdict) {
    case ScoreVerdict::Good:
        return QStringLiteral("Good");
    case ScoreVerdict::Okay:
        return QStringLiteral("Okay");
    case ScoreVerdict::NeedsWork:
        break;
    }
    // NeedsWork, and any value outside the enum, fall out of the switch to this return.
    return QStringLiteral("Needs Work");
}

double scoreGreyLevel(ScoreVerdict verdict) {
    switch (verdict) {
    case ScoreVerdict::Good:
        return 0.4;
    case ScoreVerdict::Okay:
        return 0.5;
    case ScoreVerdict::NeedsWork:
        break;
    }
    return 0.6;
}

double priorityGreyLevel(const QString& priority) {
    const QString lowered = priority.toLower();
    if (lowered == QLatin1String("high"))
        return 0.4;
    if (lowered == QLatin1String("medium"))
        return 0.5;
    return 0.6;
}

double priorityDotGreyLevel(const std::optional<QString>& priority) {
    return priority ? priorityGreyLevel(*priority) : 0.6;
}

QString priorityBadgeText(const QString& priority) {
    QString text = priority.toLower();
    bool wordStart = true;
    // Every white-space character sets wordStart again, so runs of spaces are kept as they are and
    // only the first letter after them is raised: "low  urgency" reads "Low  Urgency".
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text.at(index);
        if (character.isSpace()) {
            wordStart = true;
            continue;
        }
        if (wordStart)
            text[index] = character.toUpper();
        wordStart = false;
    }
    return text;
}
