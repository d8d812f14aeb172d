#pragma once

#include <QString>
#include <QStringList>

class PackedText;

// What a screen reader says of a prompt's row after its title: whether the prompt is pinned, the tags
// the row shows and the first line of its body, e.g. "Pinned. Tags: Work, Mail. Hello {{name}}, …".
// It reads only the start of the body, so a row's description costs the same whatever its length.
QString promptRowDescription(bool isPinned, const QStringList& tagNames, const PackedText& body);

// The first line of the body that holds more than blanks, trimmed; a line longer than
// firstLineLength characters is cut there and ends in "…".
QString bodyFirstLine(const PackedText& body);

inline constexpr qsizetype firstLineLength = 200;
