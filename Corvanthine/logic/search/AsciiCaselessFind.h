#pragma once

// Substring search in UTF-8 text whose ASCII capitals count as small letters, for texts the search
// reads where they are kept rather than lowercasing a copy of them. The needle holds no ASCII
// capitals; every other byte must be equal.

// The byte with an ASCII capital turned into its small letter.
inline unsigned char asciiLower(unsigned char c) {
    return unsigned(c - 'A') < 26u ? c | 0x20 : c;
}

// Whether the text's first `length` bytes are the needle's.
bool equalsIgnoringAsciiCase(const char* text, const char* needle, int length);

// Where the needle is first found in the text's `length` bytes, or -1.
int findIgnoringAsciiCase(const char* text, int length, const char* needle, int needleLength);
