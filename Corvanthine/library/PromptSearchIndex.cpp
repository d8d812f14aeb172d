#include "PromptSearchIndex.h"

#include "PromptOrdering.h"
#include "core/Prompt.h"
#include "core/Tag.h"
#include "core/TextBytes.h"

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

} // namespace

PromptSearchIndex::PromptSearchIndex()
    : m_bucketBits(nullptr) {}

void PromptSearchIndex::FreeWords::operator()(quint64* words) const {
    std::free(words);
}

void PromptSearchIndex::TextArena::FreeBlock::operator()(char* block) const {
    std::free(block);
}

PromptSearchIndex::TextArena::Block PromptSearchIndex::TextArena::newBlock(size_t size) {
    auto* block = static_cast<char*>(std::aligned_alloc(size_t(blockSize), size));
    if (!block)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return Block(block);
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
#if defined(MADV_NOHUGEPAGE) && defined(MADV_DONTNEED)
    static const qsizetype pageSize = std::max<qsizetype>(sysconf(_SC_PAGESIZE), 1);
    const qsizetype from = (m_blockUsed + pageSize - 1) / pageSize * pageSize;
    if (from >= blockSize)
        return;
    char* tail = m_blocks.back().get() + from;
    // Kept to small pages, or the system would later fill the tail in again to make a huge page.
    madvise(tail, size_t(blockSize - from), MADV_NOHUGEPAGE);
    madvise(tail, size_t(blockSize - from), MADV_DONTNEED);
#endif
}

void PromptSearchIndex::compactTexts() {
    TextArena packed;
    for (SearchText& text : m_searchTexts) {
        if (text.text)
            text.text = packed.store(text.text, text.length);
    }
    m_texts = std::move(packed);
}

int PromptSearchIndex::hashedBucket(quint64 key) {
    return asciiBuckets + int((key * 0x9E3779B97F4A7C15ull) >> (64 - hashBits));
}

int PromptSearchIndex::bucketOf(const QChar* gram, int length) {
    if (length == 1 && gram[0].unicode() < asciiBuckets)
        return gram[0].unicode();
    quint64 key = quint64(length) << 48;
    for (int i = 0; i < length; ++i)
        key |= quint64(gram[i].unicode()) << (16 * i);
    return hashedBucket(key);
}

void PromptSearchIndex::addFeatures(QStringView text, Signature& signature) {
    const auto set = [&](int bucket) { signature[size_t(bucket >> 6)] |= quint64(1) << (bucket & 63); };
    // The keys of bucketOf, rolled along the text: the last one, two and three code units.
    quint64 one = 0, two = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint64 unit = text[i].unicode();
        set(unit < asciiBuckets ? int(unit) : hashedBucket(unit | quint64(1) << 48));
        if (i >= 1)
            set(hashedBucket(one | unit << 16 | quint64(2) << 48));
        if (i >= 2)
            set(hashedBucket(two | unit << 32 | quint64(3) << 48));
        two = one | unit << 16;
        one = unit;
    }
}

bool PromptSearchIndex::sameTexts(const Entry& entry, const Prompt& prompt) {
    // Unchanged texts share their data with the record, so these comparisons are pointer checks.
    const QByteArray& body = prompt.bodyUtf8();
    const bool sameBody =
        (entry.body.constData() == body.constData() && entry.body.size() == body.size()) || entry.body == body;
    if (!sameBody || entry.title != prompt.title())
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
    // library that is tens of megabytes, and the index is built a slice at a time.
    auto* bits = static_cast<quint64*>(std::calloc(size_t(bucketCount) * words, sizeof(quint64)));
    if (!bits)
        throw std::bad_alloc();
    if (m_bucketWords > 0) {
        for (size_t bucket = 0; bucket < size_t(bucketCount); ++bucket)
            std::memcpy(bits + bucket * words, bucketAt(int(bucket)), m_bucketWords * sizeof(quint64));
    }
    m_bucketBits.reset(bits);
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
    constexpr size_t pagesPerCheck = 64;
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
    entry.body = prompt.bodyUtf8();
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
    append(TextBytes::toText(entry.body), true);
    if (search.text)
        m_texts.release(search.length);
    search.text = m_texts.store(scratch.data(), used);
    search.length = int(used);

    // Gathered per prompt first, so each bucket row is written once for this slot.
    const quint64 bit = quint64(1) << (slot & 63);
    for (size_t word = 0; word < signature.size(); ++word) {
        for (quint64 bits = signature[word]; bits != 0; bits &= bits - 1)
            bucketAt(int(word * 64 + size_t(std::countr_zero(bits))))[size_t(slot >> 6)] |= bit;
    }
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
        m_texts.release(m_searchTexts[slot].length);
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
    if (entry.title.toLower().contains(query) || TextBytes::toText(entry.body).toLower().contains(query))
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
    for (qsizetype i = 0; i + gramLength <= query.size(); ++i) {
        const quint64* bucket = bucketAt(bucketOf(query.constData() + i, gramLength));
        if (i == 0) {
            search.m_candidates.assign(bucket, bucket + m_bucketWords);
            continue;
        }
        for (size_t word = 0; word < search.m_candidates.size(); ++word)
            search.m_candidates[word] &= bucket[word];
    }
    // An ASCII character's bucket is exact: its prompts are the matches.
    search.m_exact = query.size() == 1 && query.front().unicode() < asciiBuckets;
    return search;
}

void PromptSearchIndex::scan(const Search& search, qsizetype from, qsizetype to, Result& found) const {
    const auto positionAt = [&](qsizetype entry) { return search.m_narrowed ? search.m_within.at(entry) : int(entry); };
    const auto add = [&](int position, int offset) {
        found.positions.append(position);
        found.offsets.append(offset);
    };
    found.query = search.m_query;
    if (search.matchesEverything()) {
        for (qsizetype entry = from; entry < to; ++entry)
            add(positionAt(entry), 0);
        return;
    }
    if (search.m_plain) {
        for (qsizetype entry = from; entry < to; ++entry) {
            const int position = positionAt(entry);
            if (plainMatches(m_entries[size_t(m_slotOfPosition[size_t(position)])], search.m_query))
                add(position, -1);
        }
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
            if (isCandidate(ahead) && m_searchTexts[size_t(ahead)].text)
                prefetch(m_searchTexts[size_t(ahead)].text + startAt(entry + prefetchDistance));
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
        const int start = std::min(startAt(entry), text.length);
        // Typing on, the new text is mostly found right where the earlier one was.
        if (start + needleLength <= text.length && std::memcmp(text.text + start, needle, size_t(needleLength)) == 0) {
            add(position, start);
            continue;
        }
        if (const char* match = std::strstr(text.text + start, needle))
            add(position, int(match - text.text));
    }
}
