#include "logic/search/PromptSearchIndex.h"

#include "logic/prompts/Prompt.h"
#include "logic/prompts/Tag.h"
#include "logic/search/AsciiCaselessFind.h"
#include "logic/search/PromptOrdering.h"
#include "logic/store/HugePageBlocks.h"
#include "logic/store/PackedText.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Joins a prompt's texts in one. A search text with this character in it takes the plain route, so
// a match can never run from one text into the next.
constexpr QChar separator = QChar(0x1F);

// How many rows ahead the search asks the processor to fetch texts: reading a hundred thousand
// prompts is bound by memory latency, and fetching ahead lets those waits overlap.
constexpr qsizetype prefetchDistance = 16;
// A body is read from where its record keeps it, away from its neighbours in the list, so the
// processor cannot guess the next one: the first lines a search reads are asked for ahead.
constexpr int bodyPrefetchLines = 4;
constexpr int cacheLine = 64;

void prefetch(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// True when the text's UTF-8 form searched with strstr finds exactly its substrings.
bool searchableAsUtf8(QStringView text) {
    return !text.contains(QChar(0)) && text.isValidUtf16();
}

bool isAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Sets the signature buckets of the text's n-grams: the last one, two and three units at each
// place, the keys of PromptSearchIndex::bucketsOf rolled along the text.
template <typename UnitAt, typename Signature, typename HashedBuckets>
void addGrams(qsizetype size, UnitAt unitAt, Signature& signature, HashedBuckets hashedBuckets, int asciiBuckets) {
    const auto set = [&](int bucket) { signature[size_t(bucket >> 6)] |= quint64(1) << (bucket & 63); };
    const auto setHashed = [&](quint64 key) {
        const auto buckets = hashedBuckets(key);
        set(buckets.first);
        set(buckets.second);
    };
    quint64 one = 0, two = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const quint64 unit = unitAt(i);
        if (unit < quint64(asciiBuckets))
            set(int(unit));
        else
            setHashed(unit | quint64(1) << 48);
        if (i >= 1)
            setHashed(one | unit << 16 | quint64(2) << 48);
        if (i >= 2)
            setHashed(two | unit << 32 | quint64(3) << 48);
        two = one | unit << 16;
        one = unit;
    }
}

} // namespace

PromptSearchIndex::PromptSearchIndex() = default;

void PromptSearchIndex::FreeWords::operator()(quint64* words) const {
    if (words)
        munmap(words, bytes);
}

void PromptSearchIndex::TextArena::FreeBlock::operator()(char* block) const {
    std::free(block);
}

PromptSearchIndex::TextArena::Block PromptSearchIndex::TextArena::newBlock(size_t size) {
    return Block(HugePageBlocks::allocate(size));
}

void PromptSearchIndex::TextArena::prepareNextBlock(qsizetype headroom) {
    if (m_nextBlock || (!m_blocks.empty() && blockSize - m_blockUsed >= headroom))
        return;
    m_nextBlock = newBlock(size_t(blockSize));
    m_nextBlock[0] = '\0';
}

const char* PromptSearchIndex::TextArena::store(const char* text, qsizetype length) {
    const qsizetype needed = length + 1;
    if (m_blockUsed + needed > blockSize || m_blocks.empty()) {
        // A text longer than a block gets a block of its own size.
        if (needed <= blockSize && m_nextBlock)
            m_blocks.push_back(std::move(m_nextBlock));
        else
            m_blocks.push_back(newBlock(size_t((std::max(needed, blockSize) + blockSize - 1) / blockSize * blockSize)));
        m_blockUsed = 0;
    }
    char* copy = m_blocks.back().get() + m_blockUsed;
    std::memcpy(copy, text, size_t(length));
    copy[length] = '\0';
    m_blockUsed = needed > blockSize ? blockSize : m_blockUsed + needed;
    m_stored += needed;
    return copy;
}

void PromptSearchIndex::TextArena::releaseUnusedTail() {
    m_nextBlock.reset();
    if (m_blocks.empty() || m_blocks.back().get() == m_releasedBlock)
        return;
    m_releasedBlock = m_blocks.back().get();
    HugePageBlocks::releaseTail(m_blocks.back().get(), m_blockUsed);
}

void PromptSearchIndex::compactTexts() {
    TextArena packed;
    for (SearchText& text : m_searchTexts) {
        if (text.head)
            text.head = packed.store(text.head, text.headLength);
        if (text.body && !text.bodyIsRecords)
            text.body = packed.store(text.body, text.bodyLength);
    }
    m_texts = std::move(packed);
}

void PromptSearchIndex::releaseTexts(const SearchText& search) {
    if (search.head)
        m_texts.release(search.headLength);
    if (search.body && !search.bodyIsRecords)
        m_texts.release(search.bodyLength);
}

int PromptSearchIndex::SearchText::find(const char* needle, int needleLength, int start) const {
    if (start < headLength) {
        if (const char* match = std::strstr(head + start, needle))
            return int(match - head);
    }
    const int bodyStart = std::max(start - headLength - 1, 0);
    int match = -1;
    if (bodyIsRecords) {
        match = findIgnoringAsciiCase(body + bodyStart, bodyLength - bodyStart, needle, needleLength);
    } else if (const char* found = std::strstr(body + bodyStart, needle)) {
        match = int(found - (body + bodyStart));
    }
    return match < 0 ? -1 : headLength + 1 + bodyStart + match;
}

bool PromptSearchIndex::SearchText::startsWith(const char* needle, int needleLength, int start) const {
    if (start + needleLength <= headLength)
        return std::memcmp(head + start, needle, size_t(needleLength)) == 0;
    const int bodyStart = start - headLength - 1;
    if (bodyStart < 0 || bodyStart + needleLength > bodyLength)
        return false;
    return bodyIsRecords ? equalsIgnoringAsciiCase(body + bodyStart, needle, needleLength)
                         : std::memcmp(body + bodyStart, needle, size_t(needleLength)) == 0;
}

PromptSearchIndex::GramBuckets PromptSearchIndex::hashedBuckets(quint64 key) {
    // Two fields of one product: the top bits, and those just below them. Both depend on every
    // unit of the n-gram (the key has fewer than 52 bits), and a second multiplication would cost
    // indexing more than the second field does.
    const quint64 hash = key * 0x9E3779B97F4A7C15ull;
    constexpr quint64 mask = (quint64(1) << hashBits) - 1;
    return {asciiBuckets + int(hash >> (64 - hashBits)), asciiBuckets + int(hash >> (64 - 2 * hashBits) & mask)};
}

PromptSearchIndex::GramBuckets PromptSearchIndex::bucketsOf(const QChar* gram, int length) {
    if (length == 1 && gram[0].unicode() < asciiBuckets)
        return {gram[0].unicode(), gram[0].unicode()};
    quint64 key = quint64(length) << 48;
    for (int i = 0; i < length; ++i)
        key |= quint64(gram[i].unicode()) << (16 * i);
    return hashedBuckets(key);
}

void PromptSearchIndex::addFeatures(QStringView text, Signature& signature) {
    addGrams(
        text.size(), [&](qsizetype i) { return quint64(text[i].unicode()); }, signature, &hashedBuckets, asciiBuckets);
}

void PromptSearchIndex::addAsciiFeatures(QByteArrayView text, Signature& signature) {
    // An ASCII character is one UTF-16 code unit of the same value: the same n-grams as addFeatures
    // on the lowercased text.
    addGrams(
        text.size(), [&](qsizetype i) { return quint64(asciiLower(static_cast<unsigned char>(text[i]))); }, signature,
        &hashedBuckets, asciiBuckets);
}

bool PromptSearchIndex::sameTexts(const Entry& entry, const Prompt& prompt) {
    // Unchanged texts share their data with the record, so these comparisons are pointer checks.
    if (entry.body != prompt.bodyBytes() || entry.title != prompt.title())
        return false;
    const QList<TagPtr>& tags = prompt.tags();
    if (tags.size() != entry.tagNames.size())
        return false;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (tags.at(i)->name() != entry.tagNames.at(i))
            return false;
    }
    return true;
}

void PromptSearchIndex::reserveSlots(size_t slotCount) {
    m_entries.reserve(slotCount);
    m_searchTexts.reserve(slotCount);
    const size_t words = (slotCount + 63) / 64;
    if (words <= m_bucketWords)
        return;
    // Zeroed by the system as the pages are first written, not all at once here: for a large
    // library that is megabytes, and the index is built a slice at a time. Mapped rather than
    // calloc'ed: once the heap has handed a large block back, calloc serves blocks this size from
    // the heap, clearing every page itself at once.
    const size_t bytes = size_t(bucketCount) * words * sizeof(quint64);
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* bits = static_cast<quint64*>(mapped);
    if (m_bucketWords > 0) {
        for (size_t bucket = 0; bucket < size_t(bucketCount); ++bucket)
            std::memcpy(bits + bucket * words, bucketAt(int(bucket)), m_bucketWords * sizeof(quint64));
    }
    m_bucketBits = std::unique_ptr<quint64[], FreeWords>(bits, FreeWords{bytes});
    m_bucketWords = words;
    m_bucketWordsInPlace = 0;
}

bool PromptSearchIndex::makeRoom(qsizetype promptCount, qint64 nanoseconds) {
    QElapsedTimer timer;
    timer.start();
    const size_t slots = std::max(m_entries.size(), size_t(std::max<qsizetype>(promptCount, 0)));
    reserveSlots(slots);
    // Growing the lookup one prompt at a time would copy it whole at every doubling.
    m_slotOfPrompt.reserve(qsizetype(slots));
    // About what the slice after this one indexes.
    constexpr qsizetype textsPerSlice = 1 << 20;
    m_texts.prepareNextBlock(textsPerSlice);
    const size_t total = size_t(bucketCount) * m_bucketWords;
    // One word of each page.
    constexpr size_t wordsPerPage = 4096 / sizeof(quint64);
    constexpr size_t pagesPerCheck = 16;
    while (m_bucketWordsInPlace < total) {
        for (size_t page = 0; page < pagesPerCheck && m_bucketWordsInPlace < total; ++page) {
            // Written without changing it: a word may hold bits already.
            std::atomic_ref<quint64>(m_bucketBits[m_bucketWordsInPlace]).fetch_or(0, std::memory_order_relaxed);
            m_bucketWordsInPlace += wordsPerPage;
        }
        if (timer.nsecsElapsed() >= nanoseconds)
            break;
    }
    return m_bucketWordsInPlace >= total;
}

int PromptSearchIndex::addSlot() {
    const int slot = int(m_entries.size());
    if (size_t(slot) / 64 >= m_bucketWords)
        reserveSlots(std::max<size_t>(64, m_entries.size() * 2));
    m_entries.emplace_back();
    m_searchTexts.emplace_back();
    return slot;
}

void PromptSearchIndex::clearSlot(int slot) {
    const quint64 keep = ~(quint64(1) << (slot & 63));
    for (int bucket = 0; bucket < bucketCount && m_bucketWords > 0; ++bucket)
        bucketAt(bucket)[size_t(slot >> 6)] &= keep;
}

void PromptSearchIndex::index(int slot, const Prompt& prompt, bool wasIndexed, std::vector<char>& scratch) {
    if (wasIndexed)
        clearSlot(slot);
    Entry& entry = m_entries[size_t(slot)];
    entry.prompt = &prompt;
    entry.title = prompt.title();
    entry.body = prompt.bodyBytes();
    entry.tagNames.clear();
    SearchText& search = m_searchTexts[size_t(slot)];
    search.plain = false;

    // The texts are lowercased one by one (a text without capitals is shared, not copied) and
    // encoded into a reused buffer, so a prompt costs one allocation, of its search text.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    Signature signature{};
    qsizetype used = 0;
    const auto append = [&](const QString& text, bool separated) {
        const QString lower = text.toLower();
        search.plain = search.plain || !searchableAsUtf8(lower);
        addFeatures(lower, signature);
        const size_t needed = size_t(used + 1 + encoder.requiredSpace(lower.size()));
        if (scratch.size() < needed)
            scratch.resize(needed);
        if (separated)
            scratch[size_t(used++)] = char(separator.unicode());
        used = encoder.appendToBuffer(scratch.data() + used, lower) - scratch.data();
    };
    append(entry.title, false);
    for (const TagPtr& tag : prompt.tags()) {
        entry.tagNames.append(tag->name());
        append(tag->name(), true);
    }
    releaseTexts(search);
    search.head = m_texts.store(scratch.data(), used);
    search.headLength = int(used);
    storeBody(entry.body, search, signature, scratch);

    // Gathered per prompt first, so each bucket row is written once for this slot.
    const quint64 bit = quint64(1) << (slot & 63);
    for (size_t word = 0; word < signature.size(); ++word) {
        for (quint64 bits = signature[word]; bits != 0; bits &= bits - 1)
            bucketAt(int(word * 64 + size_t(std::countr_zero(bits))))[size_t(slot >> 6)] |= bit;
    }
}

void PromptSearchIndex::storeBody(const PackedText& body, SearchText& search, Signature& signature,
                                  std::vector<char>& scratch) {
    const QByteArrayView bytes = body.bytes();
    search.bodyIsRecords = true;
    if (isAscii(bytes)) {
        search.plain = search.plain || bytes.contains('\0');
        addAsciiFeatures(bytes, signature);
    } else {
        const QString lower = body.toText().toLower();
        search.plain = search.plain || !searchableAsUtf8(lower);
        addFeatures(lower, signature);
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const size_t needed = size_t(encoder.requiredSpace(lower.size()));
        if (scratch.size() < needed)
            scratch.resize(needed);
        const qsizetype length = encoder.appendToBuffer(scratch.data(), lower) - scratch.data();
        // Most non-ASCII characters (punctuation, letters already small) are their own lowercase:
        // then the record's bytes read ignoring ASCII case are the lowercased text.
        const bool onlyAsciiCaseDiffers =
            length == bytes.size() &&
            std::equal(bytes.begin(), bytes.end(), scratch.cbegin(), [](char ours, char lower) {
                return asciiLower(static_cast<unsigned char>(ours)) == static_cast<unsigned char>(lower);
            });
        if (!onlyAsciiCaseDiffers) {
            search.body = m_texts.store(scratch.data(), length);
            search.bodyLength = int(length);
            search.bodyIsRecords = false;
            return;
        }
    }
    search.body = body.data();
    search.bodyLength = int(bytes.size());
}

void PromptSearchIndex::update(const QList<PromptPtr>& orderedPrompts) {
    std::vector<char> seen(m_entries.size(), 0);
    std::vector<char> scratch;
    // Room for the new prompts at once, rather than growing every bucket again and again.
    const auto isNew = [&](const PromptPtr& prompt) { return !m_slotOfPrompt.contains(prompt.get()); };
    const size_t added = size_t(std::count_if(orderedPrompts.cbegin(), orderedPrompts.cend(), isNew));
    if (added > m_freeSlots.size())
        reserveSlots(m_entries.size() + added - m_freeSlots.size());
    m_prompts = orderedPrompts;
    m_pinnedCount = 0;
    m_slotOfPosition.assign(size_t(orderedPrompts.size()), 0);
    for (qsizetype position = 0; position < orderedPrompts.size(); ++position) {
        const Prompt& prompt = *orderedPrompts.at(position);
        m_pinnedCount += prompt.isPinned() ? 1 : 0;
        int slot = m_slotOfPrompt.value(&prompt, -1);
        if (slot < 0) {
            if (!m_freeSlots.empty()) {
                slot = m_freeSlots.back();
                m_freeSlots.pop_back();
            } else {
                slot = addSlot();
            }
            m_slotOfPrompt.insert(&prompt, slot);
            index(slot, prompt, false, scratch);
        } else if (!sameTexts(m_entries[size_t(slot)], prompt)) {
            index(slot, prompt, true, scratch);
        }
        if (size_t(slot) < seen.size())
            seen[size_t(slot)] = 1;
        m_slotOfPosition[size_t(position)] = slot;
    }
    m_preparedSlots.clear();
    forgetUnseen(seen);
}

void PromptSearchIndex::prepare(const QList<PromptPtr>& orderedPrompts, qsizetype from, qsizetype count) {
    // Room for the whole library at once: growing the buckets slice by slice would copy them again
    // and again.
    reserveSlots(std::max(m_entries.size(), size_t(orderedPrompts.size())));
    if (from <= 0 || m_preparedSlots.size() != size_t(orderedPrompts.size())) {
        m_preparedSlots.assign(size_t(orderedPrompts.size()), -1);
        m_preparedPinned = 0;
    }
    std::vector<char> scratch;
    const qsizetype end = std::min(orderedPrompts.size(), std::max<qsizetype>(from, 0) + std::max<qsizetype>(count, 0));
    for (qsizetype position = std::max<qsizetype>(from, 0); position < end; ++position) {
        const Prompt& prompt = *orderedPrompts.at(position);
        if (m_preparedSlots[size_t(position)] < 0)
            m_preparedPinned += prompt.isPinned() ? 1 : 0;
        const int slot = m_slotOfPrompt.value(&prompt, -1);
        if (slot >= 0) {
            if (!sameTexts(m_entries[size_t(slot)], prompt))
                index(slot, prompt, true, scratch);
            m_preparedSlots[size_t(position)] = slot;
            continue;
        }
        int fresh = 0;
        if (!m_freeSlots.empty()) {
            fresh = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            fresh = addSlot();
        }
        m_slotOfPrompt.insert(&prompt, fresh);
        index(fresh, prompt, false, scratch);
        m_preparedSlots[size_t(position)] = fresh;
    }
}

bool PromptSearchIndex::finishPrepared(const QList<PromptPtr>& orderedPrompts) {
    if (m_preparedSlots.size() != size_t(orderedPrompts.size()))
        return false;
    std::vector<char> seen(m_entries.size(), 0);
    for (const int slot : m_preparedSlots) {
        if (slot < 0)
            return false;
        seen[size_t(slot)] = 1;
    }
    m_prompts = orderedPrompts;
    m_pinnedCount = m_preparedPinned;
    m_slotOfPosition = std::move(m_preparedSlots);
    m_preparedSlots.clear();
    forgetUnseen(seen);
    return true;
}

void PromptSearchIndex::forgetUnseen(const std::vector<char>& seen) {
    for (size_t slot = 0; slot < seen.size(); ++slot) {
        Entry& entry = m_entries[slot];
        if (seen[slot] || !entry.prompt)
            continue;
        m_slotOfPrompt.remove(entry.prompt);
        clearSlot(int(slot));
        releaseTexts(m_searchTexts[slot]);
        entry = Entry();
        m_searchTexts[slot] = SearchText();
        m_freeSlots.push_back(int(slot));
    }
    if (m_texts.isMostlyUnused())
        compactTexts();
    m_texts.releaseUnusedTail();
}

QList<PromptPtr> PromptSearchIndex::filter(const QString& searchText) const {
    const QList<int> positions = matchingPositions(searchText);
    if (positions.size() == m_prompts.size())
        return m_prompts;
    QList<PromptPtr> matching;
    matching.reserve(positions.size());
    for (const int position : positions)
        matching.append(m_prompts.at(position));
    return matching;
}

QList<int> PromptSearchIndex::matchingPositions(const QString& searchText) const {
    const Search search = prepareSearch(searchText);
    Result found;
    scan(search, 0, search.size(), found);
    return found.positions;
}

bool PromptSearchIndex::plainMatches(const Entry& entry, const QString& query) {
    if (entry.title.toLower().contains(query) || entry.body.toText().toLower().contains(query))
        return true;
    return std::any_of(entry.tagNames.cbegin(), entry.tagNames.cend(),
                       [&](const QString& name) { return name.toLower().contains(query); });
}

PromptSearchIndex::Search PromptSearchIndex::prepareSearch(const QString& searchText, const Result* earlier) const {
    Search search;
    search.m_query = promptSearchQuery(searchText);
    const QString& query = search.m_query;
    search.m_size = m_prompts.size();
    if (query.isEmpty())
        return search;
    if (query.contains(separator) || !searchableAsUtf8(query))
        search.m_plain = true;
    else
        search.m_needle = query.toUtf8();

    if (earlier && !earlier->query.isEmpty() && query.contains(earlier->query)) {
        search.m_narrowed = true;
        search.m_within = earlier->positions;
        search.m_size = search.m_within.size();
        // A match of the new query at offset o holds the earlier one at o + shift, so the earlier
        // one's first place is at most that: no match of the new one starts before place - shift.
        if (!search.m_plain && earlier->offsets.size() == earlier->positions.size()) {
            search.m_withinOffsets = earlier->offsets;
            search.m_offsetShift = int(search.m_needle.indexOf(earlier->query.toUtf8()));
        }
    }
    if (search.m_plain)
        return search;

    // A match lies inside one text, so every n-gram of the query is an n-gram of that text: the
    // query's trigrams (or its one bigram or character when shorter) are all in the signature.
    const int gramLength = int(std::min<qsizetype>(query.size(), 3));
    search.m_candidates.assign(m_bucketWords, ~quint64(0));
    for (qsizetype i = 0; i + gramLength <= query.size(); ++i) {
        const GramBuckets buckets = bucketsOf(query.constData() + i, gramLength);
        const quint64* first = bucketAt(buckets.first);
        const quint64* second = bucketAt(buckets.second);
        for (size_t word = 0; word < search.m_candidates.size(); ++word)
            search.m_candidates[word] &= first[word] & second[word];
    }
    // An ASCII character's bucket is exact: its prompts are the matches.
    search.m_exact = query.size() == 1 && query.front().unicode() < asciiBuckets;
    return search;
}

void PromptSearchIndex::scan(const Search& search, qsizetype from, qsizetype to, Result& found) const {
    const auto positionAt = [&](qsizetype entry) { return search.m_narrowed ? search.m_within.at(entry) : int(entry); };
    found.query = search.m_query;
    // Written straight into room for every entry, trimmed at the end: an append per match costs a
    // call and a check of room, more than many a match costs to find.
    const qsizetype base = found.positions.size();
    found.positions.resize(base + (to - from));
    found.offsets.resize(base + (to - from));
    int* const positionsOut = found.positions.data() + base;
    int* const offsetsOut = found.offsets.data() + base;
    qsizetype count = 0;
    const auto add = [&](int position, int offset) {
        positionsOut[count] = position;
        offsetsOut[count] = offset;
        ++count;
    };
    const auto trim = [&] {
        found.positions.resize(base + count);
        found.offsets.resize(base + count);
    };
    if (search.matchesEverything()) {
        for (qsizetype entry = from; entry < to; ++entry)
            add(positionAt(entry), 0);
        trim();
        return;
    }
    if (search.m_plain) {
        for (qsizetype entry = from; entry < to; ++entry) {
            const int position = positionAt(entry);
            if (plainMatches(m_entries[size_t(m_slotOfPosition[size_t(position)])], search.m_query))
                add(position, -1);
        }
        trim();
        return;
    }

    const std::vector<quint64>& candidates = search.m_candidates;
    const auto isCandidate = [&](int slot) { return (candidates[size_t(slot >> 6)] >> (slot & 63) & 1) != 0; };
    const bool fromEarlier = !search.m_withinOffsets.isEmpty();
    // Where reading starts: the earliest place a match can begin.
    const auto startAt = [&](qsizetype entry) {
        return fromEarlier ? std::max(search.m_withinOffsets.at(entry) - search.m_offsetShift, 0) : 0;
    };
    const char* needle = search.m_needle.constData();
    const int needleLength = int(search.m_needle.size());
    for (qsizetype entry = from; entry < to; ++entry) {
        if (!search.m_exact && entry + prefetchDistance < to) {
            const int ahead = m_slotOfPosition[size_t(positionAt(entry + prefetchDistance))];
            if (isCandidate(ahead) && m_searchTexts[size_t(ahead)].head) {
                const SearchText& text = m_searchTexts[size_t(ahead)];
                const int start = startAt(entry + prefetchDistance);
                if (start < text.headLength)
                    prefetch(text.head + start);
                // Where the earlier query was found, the new one mostly is too: one line. Elsewhere
                // the first lines of the body are read until a match.
                const bool startKnown = fromEarlier && search.m_withinOffsets.at(entry + prefetchDistance) >= 0;
                if (!startKnown || start > text.headLength) {
                    const char* body = text.body + std::clamp(start - text.headLength - 1, 0, text.bodyLength);
                    const int lines = std::min(startKnown ? 1 : bodyPrefetchLines,
                                               int(text.body + text.bodyLength - body) / cacheLine + 1);
                    for (int line = 0; line < lines; ++line)
                        prefetch(body + line * cacheLine);
                }
            }
        }
        const int position = positionAt(entry);
        const int slot = m_slotOfPosition[size_t(position)];
        if (!isCandidate(slot))
            continue;
        if (search.m_exact) {
            add(position, -1);
            continue;
        }
        const SearchText& text = m_searchTexts[size_t(slot)];
        if (text.plain) {
            if (plainMatches(m_entries[size_t(slot)], search.m_query))
                add(position, -1);
            continue;
        }
        const int start = std::min(startAt(entry), text.length());
        // Typing on, the new text is mostly found right where the earlier one was.
        if (text.startsWith(needle, needleLength, start)) {
            add(position, start);
            continue;
        }
        if (const int match = text.find(needle, needleLength, start); match >= 0)
            add(position, match);
    }
    trim();
}
