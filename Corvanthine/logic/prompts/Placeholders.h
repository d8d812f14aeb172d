#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Where one placeholder stands in a text: the whole match (braces included) and its name, as
// QString indices (UTF-16 code units), so they can be used on the text and its cursor directly.
struct PlaceholderMatch {
    qsizetype location = 0;
    qsizetype length = 0;
    qsizetype nameLocation = 0;
    qsizetype nameLength = 0;

    QString text(const QString& source) const { return source.mid(location, length); }
    QString name(const QString& source) const { return source.mid(nameLocation, nameLength); }
};

// The distinct placeholder names of a text ({name}, {{name}}, {{ name }}, also {{name} and {name}},
// and keys of JSON objects), sorted by UTF-16 code unit, so "B" comes before "a".
QStringList extractVariables(const QString& text);

// The {{name}} and {name} placeholders of a text, in text order and never overlapping; at a tie the
// double-brace match wins.
QList<PlaceholderMatch> findVariableMatches(const QString& text);

// The text with, for each name in order, every "{{name}}" and then every "{name}" replaced by the
// name's value (empty when it has none). Later names see the values inserted for earlier ones.
// Placeholders with white space inside the braces and JSON keys are left as they are.
QString fillPlaceholders(const QString& text, const QStringList& names, const QHash<QString, QString>& values);
