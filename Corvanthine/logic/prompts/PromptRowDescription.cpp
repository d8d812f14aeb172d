/*
 * Builds the spoken description of a prompt row by joining, with ". ", an optional "Pinned", the
 * tag list and the first non-blank body line. bodyFirstLine works on the stored bytes: it caps the
 * scan at scannedBytes, then walks line by line, decoding and trimming each until one has text,
 * which cutToLength shortens and marks.
 */
#include "logic/prompts/PromptRowDescription.h"

#include "logic/store/PackedText.h"
#include "logic/store/TextBytes.h"

namespace {

// Blank lines at the start of a body are passed over, up to this many bytes in all.
constexpr qsizetype scannedBytes = 4096;

bool isLineBreak(char byte) {
    return byte == '\n' || byte == '\r';
}

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Gets an already trimmed line; continues is true when the line was cut, here or by the byte cap,
// and the result is trimmed again so no space sits before the "…". A cut that would leave a lone
// high surrogate drops it as well.
QString cutToLength(QString line, bool continues) {
    if (line.size() > firstLineLength) {
        qsizetype end = firstLineLength;
        if (line.at(end - 1).isHighSurrogate())
            --end;
        line.truncate(end);
        continues = true;
    }
    if (continues)
        line = line.trimmed() + QChar(0x2026);
    return line;
}

} // namespace

QString bodyFirstLine(const PackedText& body) {
    QByteArrayView bytes = body.bytes();
    const bool cut = bytes.size() > scannedBytes;
    if (cut) {
        qsizetype end = scannedBytes;
        // Backs up over UTF-8 continuation bytes so the cap never splits a character: if the byte
        // at 4096 is the second of a two-byte character, the cut moves to 4095, where that
        // character begins.
        while (end > 0 && isContinuationByte(bytes[end]))
            --end;
        bytes.truncate(end);
    }
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = start;
        while (end < bytes.size() && !isLineBreak(bytes[end]))
            ++end;
        const QString line = TextBytes::toText(bytes.sliced(start, end - start)).trimmed();
        if (!line.isEmpty())
            return cutToLength(line, cut && end == bytes.size());
        // Skipping a single break byte makes "\r\n" yield an empty line between the two, which the
        // emptiness check passes over.
        start = end + 1;
    }
    return {};
}

QString promptRowDescription(bool isPinned, const QStringList& tagNames, const PackedText& body) {
    QStringList parts;
    if (isPinned)
        parts.append(QStringLiteral("Pinned"));
    if (!tagNames.isEmpty())
        parts.append(QStringLiteral("Tags: ") + tagNames.join(QStringLiteral(", ")));
    if (const QString line = bodyFirstLine(body); !line.isEmpty())
        parts.append(line);
    return parts.join(QStringLiteral(". "));
}
