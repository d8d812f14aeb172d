#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A text held as bytes, in half the memory of a QString for Latin text: UTF-8, except that a lone
// surrogate, which UTF-8 has no form for, is written as UTF-8 would write its code point. Every
// QString comes back exactly as it was given, broken ones included.
namespace TextBytes {

// The bytes of the text, taking no more memory than they need.
QByteArray fromText(QStringView text);
QString toText(QByteArrayView bytes);

} // namespace TextBytes
