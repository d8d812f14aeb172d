#pragma once

#include "logic/store/HugePageBlocks.h"
#include "logic/store/PackedText.h"
#include "logic/store/RecordPointers.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class Prompt;

// The prompt search of PromptOrdering.h over a whole library, quick enough to run on every
// keystroke with a hundred thousand prompts. Each prompt's texts are lowercased once, when they
// change, and a signature of the character n-grams they contain rules out most prompts that cannot
// match without reading their texts. Results are exactly those of promptMatchesSearch. A search
// can be scanned in parts on several threads (see Search); changing the index is for its own
// thread alone, while no scan runs.
class PromptSearchIndex {
public:
    PromptSearchIndex();
    Q_DISABLE_COPY_MOVE(PromptSearchIndex)

    // The library in display order. Only prompts whose title, body or tag names differ from the
    // previous call are lowercased again; prompts no longer listed are forgotten.
    void update(const QList<PromptPtr>& orderedPrompts);

    // Indexes ahead the prompts at positions [from, from + count) of the library in display order,
    // those not indexed with their present texts yet, so that a later update() with the whole list
    // has little left to do. Lets a large library be indexed a slice at a time; what prompts() and
    // filter() return is unchanged until that update.
    void prepare(const QList<PromptPtr>& orderedPrompts, qsizetype from, qsizetype count);

    // Makes room for a library of `promptCount` prompts ahead of prepare(), a part at a time: the
    // signature buckets are one large block whose pages the system hands over as they are first
    // written, and the first prompts indexed write to a page of nearly every bucket. Writes the
    // block's pages for about `nanoseconds`; true once all of it is in place.
    bool makeRoom(qsizetype promptCount, qint64 nanoseconds);

    // Takes over the library in display order after prepare() has gone through all of it, from
    // the first position to the last, with nothing else in between: cheaper than update(), which
    // would look every prompt up again. False, and nothing changes, when that is not so.
    bool finishPrepared(const QList<PromptPtr>& orderedPrompts);

    // The prompts given to the last update, in that order.
    const QList<PromptPtr>& prompts() const { return m_prompts; }
    // How many of them are pinned, so a list can split its sections without reading the prompts.
    qsizetype pinnedCount() const { return m_pinnedCount; }
    // How many prompts have texts in the index, prepared ones included.
    qsizetype indexedCount() const { return m_slotOfPrompt.size(); }

    // The prompts matching the search text as typed (trimmed, case-insensitive), in display order.
    QList<PromptPtr> filter(const QString& searchText) const;
    // The same as positions in prompts(): cheaper for a large library, as no prompt is touched.
    QList<int> matchingPositions(const QString& searchText) const;

    // What a search found: the matching positions in display order and, for each, where the query
    // was first found in the prompt's search text (-1 where that is not known). The places let the
    // next search, for a text that contains this one, start reading where this match begins.
    struct Result {
        QString query; // trimmed and lowercased
        QList<int> positions;
        QList<int> offsets;
    };

    // A search made ready on the index's own thread and then scanned in parts, from any threads at
    // once: scanning reads only the index (never a prompt), which must not change meanwhile.
    class Search {
    public:
        // How many positions there are to scan: the whole library, or the narrowed set.
        qsizetype size() const { return m_size; }
        // The empty query: every position matches without a scan.
        bool matchesEverything() const { return m_query.isEmpty(); }
        // Found without reading a text (the empty query, or one ASCII character).
        bool isQuick() const { return matchesEverything() || m_exact; }

    private:
        friend class PromptSearchIndex;
        QString m_query;                   // trimmed and lowercased
        QByteArray m_needle;               // the query in UTF-8
        std::vector<quint64> m_candidates; // by slot: a bit for each prompt the n-grams leave in
        bool m_exact = false;              // the candidates are the matches
        bool m_plain = false;              // the query cannot be searched in the UTF-8 texts
        // When narrowed: the only positions that can match, where the earlier query was found in
        // each, and how far into the new query the earlier one begins (in UTF-8 bytes).
        QList<int> m_within;
        QList<int> m_withinOffsets;
        int m_offsetShift = 0;
        bool m_narrowed = false;
        qsizetype m_size = 0;
    };

    // Prepares a search for the text as typed. With the result of an earlier search of this same
    // library whose query the new one contains, only that result's positions are scanned (a text
    // that contains the longer query contains the shorter one), each from where the shorter one
    // was found.
    Search prepareSearch(const QString& searchText, const Result* earlier = nullptr) const;
    // The matches among the search's entries [from, to) (0 <= from <= to <= size()), appended in
    // display order. Safe to call from several threads at once.
    void scan(const Search& search, qsizetype from, qsizetype to, Result& found) const;

private:
    // Signature buckets, one bit per prompt in each. ASCII characters have a bucket of their own,
    // so a one-letter search needs no text read at all; longer n-grams share hashed buckets, enough
    // that a typical prompt sets few of them and a query's n-grams exclude most prompts. Each such
    // n-gram sets two buckets, by two hashes, and a prompt stays a candidate only with both set:
    // a common n-gram that shares one of them with a rare one then rules out nothing less.
    static constexpr int asciiBuckets = 128;
    static constexpr int hashBits = 12;
    static constexpr int bucketCount = asciiBuckets + (1 << hashBits);
    using Signature = std::array<quint64, (bucketCount + 63) / 64>;

    struct Entry {
        const Prompt* prompt = nullptr; // null for a free slot
        // The texts as last indexed, to notice changes (equal shared strings compare in O(1)).
        QString title;
        PackedText body; // the record's own, shared
        QStringList tagNames;
    };

    // A prompt's texts as a search reads them, in UTF-8 (a substring of UTF-8 text is a substring
    // of its characters). The head is the title and the tag names, lowercased and joined by a
    // separator that keeps a match inside one of them, null-terminated for the C library's
    // vectorised substring search. The body is read where the record keeps it whenever lowercasing
    // would change nothing but its ASCII capitals, which the search then reads as small letters;
    // only other bodies are lowercased into a copy. Places in a prompt count as in the head, the
    // separator and the body joined. Kept apart from the entries, so a scan reads a small array in
    // order.
    struct SearchText {
        const char* head = nullptr;
        const char* body = nullptr;
        int headLength = 0;
        int bodyLength = 0;
        bool bodyIsRecords = false; // the body is the record's own bytes, read ignoring ASCII case
        // Texts that search cannot read exactly (a null character or a broken surrogate pair in
        // them); such a prompt is matched the plain way.
        bool plain = false;
        int length() const { return headLength + 1 + bodyLength; }
        // Where the needle is first found from `start` on, or -1.
        int find(const char* needle, int needleLength, int start) const;
        // Whether the needle is found right at `start`.
        bool startsWith(const char* needle, int needleLength, int start) const;
    };

    // The search texts, packed into large blocks: an allocation per two megabytes rather than per
    // prompt, and the texts of neighbouring rows side by side in memory.
    class TextArena {
    public:
        // A copy of the text with a terminating null, valid until the arena is destroyed.
        const char* store(const char* text, qsizetype length);
        void release(qsizetype length) { m_unused += length + 1; }
        // Most of what it holds is no longer used.
        bool isMostlyUnused() const { return m_unused > blockSize && m_unused * 2 > m_stored; }
        // Gives the system back the pages of the last block that hold nothing yet, and the block
        // made ready ahead: a block is one
        // huge page from its first write on, so the last one would otherwise cost a whole block
        // however little of it is used. Its rest is filled with small pages as texts come.
        void releaseUnusedTail();
        // Makes the next block ready, written once, when the last one has less than `headroom`
        // left: the system hands over a huge page on its first write, which takes a while.
        void prepareNextBlock(qsizetype headroom);

    private:
        // One huge page of the processor: a scan reads a little of every text, and with a large
        // library small pages would each cost the processor a page-table walk.
        static constexpr qsizetype blockSize = HugePageBlocks::blockSize;
        struct FreeBlock {
            void operator()(char* block) const;
        };
        using Block = std::unique_ptr<char[], FreeBlock>;
        static Block newBlock(size_t size);
        std::vector<Block> m_blocks;
        Block m_nextBlock;                     // made ready ahead, not in use yet
        qsizetype m_blockUsed = blockSize;     // of the last block; full before the first store
        const char* m_releasedBlock = nullptr; // the last block, once its tail has been released
        qsizetype m_stored = 0;
        qsizetype m_unused = 0;
    };

    static bool sameTexts(const Entry& entry, const Prompt& prompt);
    // promptMatchesSearch on the texts kept in the entry, which equal the prompt's while it is
    // indexed: no thread but the index's own ever reads a prompt.
    static bool plainMatches(const Entry& entry, const QString& query);
    // The buckets an n-gram sets (both the same for an ASCII character's own).
    struct GramBuckets {
        int first;
        int second;
    };
    static GramBuckets hashedBuckets(quint64 key);
    static GramBuckets bucketsOf(const QChar* gram, int length);
    static void addFeatures(QStringView text, Signature& signature);
    static void addAsciiFeatures(QByteArrayView text, Signature& signature);
    void storeBody(const PackedText& body, SearchText& search, Signature& signature, std::vector<char>& scratch);
    void releaseTexts(const SearchText& search);
    void index(int slot, const Prompt& prompt, bool wasIndexed, std::vector<char>& scratch);
    void clearSlot(int slot);
    void reserveSlots(size_t slotCount);
    int addSlot();
    void compactTexts();
    void forgetUnseen(const std::vector<char>& seen);

    QList<PromptPtr> m_prompts;
    qsizetype m_pinnedCount = 0;
    std::vector<int> m_slotOfPosition; // slot of each prompt of m_prompts
    std::vector<int> m_preparedSlots;  // slot of each position prepared so far (-1: not yet)
    qsizetype m_preparedPinned = 0;
    std::vector<Entry> m_entries;          // by slot
    std::vector<SearchText> m_searchTexts; // by slot
    std::vector<int> m_freeSlots;
    QHash<const Prompt*, int> m_slotOfPrompt;
    TextArena m_texts;
    // Bucket b holds a bit for each slot whose texts have an n-gram hashing to b: m_bucketWords
    // words from b * m_bucketWords on.
    struct FreeWords {
        FreeWords() {}
        explicit FreeWords(size_t mappedBytes)
            : bytes(mappedBytes) {}
        size_t bytes = 0;
        void operator()(quint64* words) const;
    };
    std::unique_ptr<quint64[], FreeWords> m_bucketBits;
    size_t m_bucketWords = 0;
    size_t m_bucketWordsInPlace = 0; // of the block's words, the first this many are on written pages
    quint64* bucketAt(int bucket) const { return m_bucketBits.get() + size_t(bucket) * m_bucketWords; }
};
