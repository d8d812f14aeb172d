#include "logic/store/TextBytes.h"

#include <QStringEncoder>
#include <vector>

namespace {

// The three-byte form of a code point from U+0800 to U+FFFF.
void appendThreeBytes(QByteArray& bytes, char16_t unit) {
    bytes.append(char(0xE0 | (unit >> 12)));
    bytes.append(char(0x80 | ((unit >> 6) & 0x3F)));
    bytes.append(char(0x80 | (unit & 0x3F)));
}

QByteArray withLoneSurrogates(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append(QStringView(text.data() + i, 2).toUtf8());
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendThreeBytes(bytes, unit);
        } else {
            bytes.append(QStringView(text.data() + i, 1).toUtf8());
        }
    }
    return bytes;
}

// Where the form of a lone surrogate starts from `from` on, or -1: valid UTF-8 never holds one.
qsizetype loneSurrogateAt(QByteArrayView bytes, qsizetype from) {
    for (qsizetype at = bytes.indexOf('\xED', from); at >= 0 && at + 2 < bytes.size();
         at = bytes.indexOf('\xED', at + 1)) {
        if (static_cast<unsigned char>(bytes[at + 1]) >= 0xA0)
            return at;
    }
    return -1;
}

} // namespace

namespace TextBytes {

QByteArray fromText(QStringView text) {
    // Allocated at their exact size: a conversion into room for the longest encoding, shrunk
    // afterwards, leaves the heap full of holes the size of the room given back.
    QByteArray ascii(text.size(), Qt::Uninitialized);
    char16_t seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        seen |= unit;
        ascii[i] = char(unit);
    }
    if (seen < 0x80)
        return ascii;
    ascii = QByteArray();
    if (!text.isValidUtf16()) {
        const QByteArray bytes = withLoneSurrogates(text);
        return QByteArray(bytes.constData(), bytes.size());
    }
    thread_local std::vector<char> scratch;
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    scratch.resize(size_t(encoder.requiredSpace(text.size())));
    const qsizetype length = encoder.appendToBuffer(scratch.data(), text) - scratch.data();
    return QByteArray(scratch.data(), length);
}

QString toText(QByteArrayView bytes) {
    qsizetype surrogate = loneSurrogateAt(bytes, 0);
    if (surrogate < 0)
        return QString::fromUtf8(bytes);
    QString text;
    qsizetype done = 0;
    for (; surrogate >= 0; surrogate = loneSurrogateAt(bytes, done)) {
        text.append(QString::fromUtf8(bytes.sliced(done, surrogate - done)));
        const auto byte = [&](qsizetype i) {
            return char16_t(static_cast<unsigned char>(bytes[surrogate + i]) & 0x3F);
        };
        text.append(QChar(char16_t(0xD000 | byte(1) << 6 | byte(2))));
        done = surrogate + 3;
    }
    text.append(QString::fromUtf8(bytes.sliced(done)));
    return text;
}

} // namespace TextBytes
