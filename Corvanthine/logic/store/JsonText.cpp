/*
 * Writes texts as JSON strings straight into UTF-8 bytes and reads JSON arrays of texts back.
 * appendEscaped reserves the worst case up front, writes through a raw cursor and trims what is
 * left; appendString and compactList wrap it in quotes and brackets. parseList first runs a strict
 * RapidJSON pass over the UTF-16 text, with a handler that accepts only a flat array of strings.
 * It falls back to Qt's JSON reader whenever that pass stops.
 */
#include "logic/store/JsonText.h"

#include "logic/store/RapidJsonUtf16.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <rapidjson/reader.h>

namespace {

char hexDigit(unsigned value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// Room for the longest form of every unit: "\u00XX" for a control character, "\udXXX" for a lone
// surrogate.
constexpr qsizetype longestFormPerUnit = 6;

// UTF-16 text of a known length for RapidJSON.
class TextStream {
public:
    using Ch = char16_t;

    explicit TextStream(QStringView text)
        : m_begin(text.utf16())
        , m_current(m_begin)
        , m_end(m_begin + text.size()) {}

    // Past the end both return a null unit. The write-side members do nothing: this stream is only
    // read.
    Ch Peek() const { return m_current != m_end ? *m_current : u'\0'; }
    Ch Take() { return m_current != m_end ? *m_current++ : u'\0'; }
    size_t Tell() const { return size_t(m_current - m_begin); }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

private:
    const char16_t* m_begin;
    const char16_t* m_current;
    const char16_t* m_end;
};

// Takes an array of texts and nothing else.
class TextListReader : public rapidjson::BaseReaderHandler<RapidJsonUtf16, TextListReader> {
public:
    // Any other value, such as a number, null, a boolean or an object, reaches Default and stops
    // the parse, which sends parseList to Qt's reader.
    bool Default() { return false; }
    // Only strings directly inside the outer array are kept; a string at top level or inside a
    // nested array stops the parse.
    bool String(const char16_t* text, rapidjson::SizeType length, bool) {
        if (m_depth != 1)
            return false;
        values.append(QString(reinterpret_cast<const QChar*>(text), qsizetype(length)));
        return true;
    }
    // Depth 1 is the outer array only; a nested array makes this false and ends the parse.
    bool StartArray() { return ++m_depth == 1; }
    bool EndArray(rapidjson::SizeType) { return --m_depth == 0; }

    QStringList values;

private:
    int m_depth = 0;
};

} // namespace

namespace JsonText {

void appendEscaped(QByteArray& out, QStringView text, LoneSurrogate loneSurrogate) {
    const qsizetype start = out.size();
    // Reserves 6 bytes for every UTF-16 unit, enough for each branch below: a control character
    // takes 6, a pair takes 4 for 2 units, other units at most 6.
    out.resize(start + text.size() * longestFormPerUnit);
    char* cursor = out.data() + start;
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        const char16_t c = *unit++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *cursor++ = char(c);
                continue;
            }
            *cursor++ = '\\';
            switch (c) {
            case u'"':
                *cursor++ = '"';
                break;
            case u'\\':
                *cursor++ = '\\';
                break;
            case u'\b':
                *cursor++ = 'b';
                break;
            case u'\f':
                *cursor++ = 'f';
                break;
            case u'\n':
                *cursor++ = 'n';
                break;
            case u'\r':
                *cursor++ = 'r';
                break;
            case u'\t':
                *cursor++ = 't';
                break;
            default:
                *cursor++ = 'u';
                *cursor++ = '0';
                *cursor++ = '0';
                *cursor++ = hexDigit(c >> 4);
                *cursor++ = hexDigit(c & 0xf);
            }
        } else if (c < 0x800) {
            *cursor++ = char(0xc0 | (c >> 6));
            *cursor++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && unit != end && QChar::isLowSurrogate(*unit)) {
            // A high surrogate followed by a low one is a single code point and takes four bytes;
            // for example U+1F600 gives F0 9F 98 80.
            const char32_t codePoint = QChar::surrogateToUcs4(c, *unit++);
            *cursor++ = char(0xf0 | (codePoint >> 18));
            *cursor++ = char(0x80 | ((codePoint >> 12) & 0x3f));
            *cursor++ = char(0x80 | ((codePoint >> 6) & 0x3f));
            *cursor++ = char(0x80 | (codePoint & 0x3f));
        } else if (QChar::isSurrogate(c) && loneSurrogate == LoneSurrogate::Escape) {
            *cursor++ = '\\';
            *cursor++ = 'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *cursor++ = hexDigit((c >> shift) & 0xf);
        } else {
            // Every other unit from U+0800 up takes three bytes; a lone surrogate under Replace
            // becomes U+FFFD, written as EF BF BD.
            const char16_t character = QChar::isSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c;
            *cursor++ = char(0xe0 | (character >> 12));
            *cursor++ = char(0x80 | ((character >> 6) & 0x3f));
            *cursor++ = char(0x80 | (character & 0x3f));
        }
    }
    // Drops the unused part of the reserve.
    out.truncate(cursor - out.constData());
}

void appendString(QByteArray& out, QStringView text, LoneSurrogate loneSurrogate) {
    out.append('"');
    appendEscaped(out, text, loneSurrogate);
    out.append('"');
}

QByteArray compactList(const QStringList& values) {
    QByteArray list("[");
    // Commas go before every element but the first, so an empty list gives [].
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            list.append(',');
        appendString(list, values.at(i), LoneSurrogate::Escape);
    }
    list.append(']');
    return list;
}

QStringList parseList(QStringView json) {
    // As a rule a list of texts as written above, read at once; Qt's reader decides the rest.
    TextStream stream(json);
    TextListReader list;
    rapidjson::GenericReader<rapidjson::UTF16<char16_t>, RapidJsonUtf16> reader;
    // Input the strict pass rejects is read again in full by Qt's reader after a conversion to
    // UTF-8; any texts collected before the failure are discarded.
    if (!reader.Parse<rapidjson::kParseValidateEncodingFlag>(stream, list).IsError())
        return std::move(list.values);
    QStringList values;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& value : array)
        values.append(value.toString());
    return values;
}

} // namespace JsonText
