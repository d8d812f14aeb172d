/*
 * Finds the first place where a lower-case needle occurs in a byte string, with the text's ASCII
 * letters compared caselessly. findIgnoringAsciiCase settles the trivial lengths. On x86 it then
 * picks the AVX2 or SSE2 scan by a cached CPU check; the AVX2 scan hands its unscanned tail to the
 * SSE2 scan, which hands its own tail to the byte-by-byte findFromPlace. Every path returns the
 * leftmost match, or -1 when there is none.
 */
#include "logic/search/AsciiCaselessFind.h"

#include <algorithm>
#include <bit>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define CORVANTHINE_X86_VECTORS 1
#endif

namespace {

// The unsigned subtraction wraps bytes below 'a' to large values, so one comparison tests the
// range: for 'A' (65), 65 - 97 wraps far above 26.
bool isSmallLetter(unsigned char c) {
    return unsigned(c - 'a') < 26u;
}

// Tries each start from from through lastStart inclusive, in order.
int findFromPlace(const char* text, int from, int lastStart, const char* needle, int needleLength) {
    for (int start = from; start <= lastStart; ++start) {
        if (equalsIgnoringAsciiCase(text + start, needle, needleLength))
            return start;
    }
    return -1;
}

#if defined(CORVANTHINE_X86_VECTORS)
// Both search a block of places at a time: those whose first and last byte fit are compared whole.
// A needle of one or two bytes is all first and last byte, so a fit is a match.
// A small letter fits its capital too, as setting bit 5 turns only 'A'..'Z' into 'a'..'z'.

int findSse2(const char* text, int length, const char* needle, int needleLength) {
    const auto first = static_cast<unsigned char>(needle[0]);
    const auto last = static_cast<unsigned char>(needle[needleLength - 1]);
    const __m128i firstFold = _mm_set1_epi8(char(isSmallLetter(first) ? 0x20 : 0));
    const __m128i lastFold = _mm_set1_epi8(char(isSmallLetter(last) ? 0x20 : 0));
    const __m128i firstByte = _mm_set1_epi8(char(first));
    const __m128i lastByte = _mm_set1_epi8(char(last));
    const int lastStart = length - needleLength;
    int start = 0;
    // Runs only while all 16 starts are at or before lastStart, so the second load, which ends at
    // start + 15 + needleLength - 1, stays inside the text. Example: length 40 with a needle of 5
    // gives lastStart 35; blocks run at 0 and 16, and starts 32 to 35 go to findFromPlace.
    for (; start + 15 <= lastStart; start += 16) {
        const __m128i begins = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start + needleLength - 1));
        const __m128i fit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(begins, firstFold), firstByte),
                                          _mm_cmpeq_epi8(_mm_or_si128(ends, lastFold), lastByte));
        // Bits are taken lowest first, so the leftmost fitting place is checked first; mask &=
        // mask - 1 clears the bit just tried, e.g. 0b1000100 yields offsets 2 and then 6.
        for (unsigned mask = unsigned(_mm_movemask_epi8(fit)); mask != 0; mask &= mask - 1) {
            const int at = start + std::countr_zero(mask);
            if (needleLength <= 2 || equalsIgnoringAsciiCase(text + at, needle, needleLength))
                return at;
        }
    }
    return findFromPlace(text, start, lastStart, needle, needleLength);
}

__attribute__((target("avx2"))) int findAvx2(const char* text, int length, const char* needle, int needleLength) {
    const auto first = static_cast<unsigned char>(needle[0]);
    const auto last = static_cast<unsigned char>(needle[needleLength - 1]);
    const __m256i firstFold = _mm256_set1_epi8(char(isSmallLetter(first) ? 0x20 : 0));
    const __m256i lastFold = _mm256_set1_epi8(char(isSmallLetter(last) ? 0x20 : 0));
    const __m256i firstByte = _mm256_set1_epi8(char(first));
    const __m256i lastByte = _mm256_set1_epi8(char(last));
    const int lastStart = length - needleLength;
    int start = 0;
    for (; start + 31 <= lastStart; start += 32) {
        const __m256i begins = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start));
        const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + start + needleLength - 1));
        const __m256i fit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(begins, firstFold), firstByte),
                                             _mm256_cmpeq_epi8(_mm256_or_si256(ends, lastFold), lastByte));
        for (unsigned mask = unsigned(_mm256_movemask_epi8(fit)); mask != 0; mask &= mask - 1) {
            const int at = start + std::countr_zero(mask);
            if (needleLength <= 2 || equalsIgnoringAsciiCase(text + at, needle, needleLength))
                return at;
        }
    }
    // The rest of the text is scanned from start on, and that offset is added back to any hit.
    const int rest = findSse2(text + start, length - start, needle, needleLength);
    return rest < 0 ? -1 : start + rest;
}

bool hasAvx2() {
    // Function-local static: the CPU query runs once, on first use.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

} // namespace

bool equalsIgnoringAsciiCase(const char* text, const char* needle, int length) {
    for (int i = 0; i < length; ++i) {
        // Only the text bytes are lowered, while the needle bytes are compared as given, so the
        // needle's letters must already be lower case to match.
        if (asciiLower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(needle[i]))
            return false;
    }
    return true;
}

int findIgnoringAsciiCase(const char* text, int length, const char* needle, int needleLength) {
    // An empty needle matches at 0, and a needle longer than the text cannot match; this also
    // keeps lastStart at zero or more on every path below.
    if (needleLength <= 0)
        return 0;
    if (needleLength > length)
        return -1;
#if defined(CORVANTHINE_X86_VECTORS)
    return hasAvx2() ? findAvx2(text, length, needle, needleLength) : findSse2(text, length, needle, needleLength);
#else
    return findFromPlace(text, 0, length - needleLength, needle, needleLength);
#endif
}
