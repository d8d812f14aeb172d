#pragma once

#include <rapidjson/encodings.h>

// UTF-16 as RapidJSON's readers write texts, except that half a surrogate pair given as a "\u"
// escape on its own (RapidJSON refuses a first half alone, not a second) reaches the handler as
// that unit, for the handler to keep or refuse: RapidJSON's own UTF-16 asserts on it, which aborts
// a build with assertions and passes it on in one without.
struct RapidJsonUtf16 : rapidjson::UTF16<char16_t> {
    template <typename OutputStream> static void Encode(OutputStream& os, unsigned codepoint) {
        if (codepoint <= 0xFFFF) {
            os.Put(char16_t(codepoint));
            return;
        }
        const unsigned beyond = codepoint - 0x10000;
        os.Put(char16_t((beyond >> 10) | 0xD800));
        os.Put(char16_t((beyond & 0x3FF) | 0xDC00));
    }
    template <typename OutputStream> static void EncodeUnsafe(OutputStream& os, unsigned codepoint) {
        Encode(os, codepoint);
    }
};
