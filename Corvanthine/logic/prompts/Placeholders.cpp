#include "logic/prompts/Placeholders.h"

#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace {

// Fills %1 with the white space of a placeholder and %2 with its name (group 1).
QRegularExpression compiled(const QString& pattern) {
    // PCRE2's \s would also take the vertical tab and, without Unicode properties, miss U+00A0 and
    // U+2028; placeholders are defined with tab, line feed, form feed, carriage return and the
    // Unicode separators as their white space, so the class is written out.
    const QString whiteSpace = QStringLiteral("[\\t\\n\\f\\r\\p{Z}]*");
    const QString name = QStringLiteral("([a-zA-Z0-9_\\-.]+)");
    QRegularExpression expression(pattern.arg(whiteSpace, name));
    // Compiled once here; afterwards the pattern is only read, so any thread may use it.
    expression.optimize();
    return expression;
}

// {name}, {{name}}, {{name}, {name}} with white space inside the braces, or a JSON key: "name":
const QRegularExpression& anyPlaceholderPattern() {
    static const QRegularExpression pattern = compiled(QStringLiteral("\\{\\{?%1%2%1\\}?\\}|\"%2\"%1:"));
    return pattern;
}

const QRegularExpression& doubleBracePattern() {
    static const QRegularExpression pattern = compiled(QStringLiteral("\\{\\{%1%2%1\\}\\}"));
    return pattern;
}

// A brace that is part of a double brace on either side does not start or end a single one.
const QRegularExpression& singleBracePattern() {
    static const QRegularExpression pattern = compiled(QStringLiteral("(?<!\\{)\\{%1%2%1\\}(?!\\})"));
    return pattern;
}

void appendMatches(const QRegularExpression& pattern, const QString& text, QList<PlaceholderMatch>& matches) {
    if (!pattern.isValid())
        return;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
        matches.append(
            {match.capturedStart(0), match.capturedLength(0), match.capturedStart(1), match.capturedLength(1)});
    }
}

} // namespace

QStringList extractVariables(const QString& text) {
    const QRegularExpression& pattern = anyPlaceholderPattern();
    if (!pattern.isValid())
        return {};

    // std::set orders by QString's operator<, which compares UTF-16 code units.
    std::set<QString> names;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
        for (int group = 1; group <= 2; ++group) {
            const QString name = match.captured(group);
            if (!name.isEmpty())
                names.insert(name);
        }
    }
    return QStringList(names.begin(), names.end());
}

QList<PlaceholderMatch> findVariableMatches(const QString& text) {
    QList<PlaceholderMatch> candidates;
    appendMatches(doubleBracePattern(), text, candidates);
    appendMatches(singleBracePattern(), text, candidates);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PlaceholderMatch& a, const PlaceholderMatch& b) { return a.location < b.location; });

    QList<PlaceholderMatch> kept;
    qsizetype end = 0;
    for (const PlaceholderMatch& match : std::as_const(candidates)) {
        if (match.location < end)
            continue;
        kept.append(match);
        end = match.location + match.length;
    }
    return kept;
}

QString fillPlaceholders(const QString& text, const QStringList& names, const QHash<QString, QString>& values) {
    QString filled = text;
    for (const QString& name : names) {
        const QString value = values.value(name);
        // QString::replace takes the occurrences of the text as it was before the call, so a value
        // is never scanned again by the same step; the next step does see it.
        filled.replace(QLatin1String("{{") + name + QLatin1String("}}"), value);
        filled.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    }
    return filled;
}
