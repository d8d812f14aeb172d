#include "logic/prompts/HexColor.h"

namespace {

// Letters, marks and numbers of all of Unicode, taken by code point so a character beyond the
// Basic Multilingual Plane counts as one character, not as two surrogates.
bool isAlphanumeric(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return QChar::isLetterOrNumber(character);
    }
}

int hexDigitValue(char32_t character) {
    if (character >= U'0' && character <= U'9')
        return int(character - U'0');
    if (character >= U'a' && character <= U'f')
        return int(character - U'a') + 10;
    if (character >= U'A' && character <= U'F')
        return int(character - U'A') + 10;
    return -1;
}

} // namespace

QColor colorFromHex(const QString& hex) {
    const QList<uint> characters = hex.toUcs4();
    qsizetype first = 0;
    qsizetype end = characters.size();
    while (first < end && !isAlphanumeric(characters[first]))
        ++first;
    while (end > first && !isAlphanumeric(characters[end - 1]))
        --end;

    // Only three or six digits make a colour, so a number longer than 64 bits never needs reading:
    // it is black like any other length.
    const qsizetype length = end - first;
    if (length != 3 && length != 6)
        return QColor::fromRgbF(0, 0, 0, 1);

    quint32 value = 0;
    for (qsizetype index = first; index < end; ++index) {
        const int digit = hexDigitValue(characters[index]);
        if (digit < 0)
            return QColor::fromRgbF(0, 0, 0, 1);
        value = (value << 4) | quint32(digit);
    }

    if (length == 6) {
        return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                                float((value & 0xFF) / 255.0), 1);
    }
    // A digit d of the short form is the same colour as dd in the long form.
    return QColor::fromRgbF(float(((value >> 8) & 0xF) / 15.0), float(((value >> 4) & 0xF) / 15.0),
                            float((value & 0xF) / 15.0), 1);
}
