#pragma once

#include <QString>
#include <QStringList>

// The colours a tag can be given in the tag editor, in the order the grid shows them (two rows of
// eight), as six hexadecimal digits the way a tag stores them.
inline const QStringList tagColorPalette{
    QStringLiteral("7C5CFC"), QStringLiteral("F6C549"), QStringLiteral("2BB673"), QStringLiteral("FF6B6B"),
    QStringLiteral("4D96FF"), QStringLiteral("FF8E3C"), QStringLiteral("6D6D6D"), QStringLiteral("B36AE2"),
    QStringLiteral("2EC4B6"), QStringLiteral("E71D36"), QStringLiteral("9B5DE5"), QStringLiteral("F15BB5"),
    QStringLiteral("00BBF9"), QStringLiteral("00F5D4"), QStringLiteral("E36414"), QStringLiteral("2D6A4F")};

// A new tag's colour: the palette's first.
inline const QString defaultTagColorHex = QStringLiteral("7C5CFC");
