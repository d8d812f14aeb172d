#pragma once

#include <QByteArray>
#include <QStringList>
#include <QStringView>

// JSON text written the way Qt's own JSON writer writes it (so texts written either way compare
// equal), only faster: a text becomes a string in double quotes with '"', '\' and the control
// characters escaped (\b \f \n \r \t, the others as \u00XX) and everything else as UTF-8.
namespace JsonText {

// What becomes of a lone UTF-16 surrogate, which UTF-8 has no form for.
enum class LoneSurrogate {
    Escape,  // "\udXXX", as Qt writes it and reads it back
    Replace, // U+FFFD, for files that other readers read as well, which refuse the escape
};

// Appends the text as a JSON string, quotes included.
void appendString(QByteArray& out, QStringView text, LoneSurrogate loneSurrogate);
// Appends the text's characters as they stand between the quotes of a JSON string; a text cut in
// pieces gives the same bytes piece by piece as whole, unless a cut splits a surrogate pair.
void appendEscaped(QByteArray& out, QStringView text, LoneSurrogate loneSurrogate);

// The texts as a compact JSON array, ["a","b"], lone surrogates escaped.
QByteArray compactList(const QStringList& values);
// The texts of a JSON array as Qt's JSON reader gives them (an element that is no text reads as an
// empty text; anything but an array as no texts at all).
QStringList parseList(QStringView json);

} // namespace JsonText
