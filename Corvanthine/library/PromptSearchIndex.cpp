#include "PromptSearchIndex.h"

#include "PromptOrdering.h"
#include "core/Prompt.h"
#include "core/Tag.h"

#include <QStringEncoder>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Joins a prompt's texts in one. A search text with this character in it takes the plain route, so
// a match can never run from one text into the next.
constexpr QChar separator = QChar(0x1F);

// How many rows ahead the search asks the processor to fetch texts: reading a hundred thousand
// prompts is bound by memory latency, and fetching ahead lets those waits overlap.
constexpr qsizetype prefetchDistance = 8;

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
    : m_buckets(bucketCount) {}

const char* PromptSearchIndex::TextArena::store(const char* text, qsizetype length) {
    const qsizetype needed = length + 1;
    if (m_blockUsed + needed > blockSize || m_blocks.empty()) {
        // A text longer than a block gets a block of its own size.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(std::max(needed, blockSize))));
        m_blockUsed = 0;
    }
    char* copy = m_blocks.back().get() + m_blockUsed;
    std::memcpy(copy, text, size_t(length));
    copy[length] = '\0';
    m_blockUsed = needed > blockSize ? blockSize : m_blockUsed + needed;
    m_stored += needed;
    return copy;
}

void PromptSearchIndex::compactTexts() {
    TextArena packed;
    for (Entry& entry : m_entries) {
        if (entry.searchText)
            entry.searchText = packed.store(entry.searchText, entry.searchLength);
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
    if (entry.title != prompt.title() || entry.body != prompt.body())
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
    const size_t words = (slotCount + 63) / 64;
    if (words <= m_buckets.front().size())
        return;
    for (std::vector<quint64>& bucket : m_buckets)
        bucket.resize(words, 0);
}

int PromptSearchIndex::addSlot() {
    const int slot = int(m_entries.size());
    if (size_t(slot) / 64 >= m_buckets.front().size())
        reserveSlots(std::max<size_t>(64, m_entries.size() * 2));
    m_entries.emplace_back();
    return slot;
}

void PromptSearchIndex::clearSlot(int slot) {
    const quint64 keep = ~(quint64(1) << (slot & 63));
    for (std::vector<quint64>& bucket : m_buckets)
        bucket[size_t(slot >> 6)] &= keep;
}

void PromptSearchIndex::index(int slot, const Prompt& prompt, bool wasIndexed, std::vector<char>& scratch) {
    if (wasIndexed)
        clearSlot(slot);
    Entry& entry = m_entries[size_t(slot)];
    entry.prompt = &prompt;
    entry.title = prompt.title();
    entry.body = prompt.body();
    entry.tagNames.clear();
    entry.plainSearch = false;

    // The texts are lowercased one by one (a text without capitals is shared, not copied) and
    // encoded into a reused buffer, so a prompt costs one allocation, of its search text.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    Signature signature{};
    qsizetype used = 0;
    const auto append = [&](const QString& text, bool separated) {
        const QString lower = text.toLower();
        entry.plainSearch = entry.plainSearch || !searchableAsUtf8(lower);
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
    append(entry.body, true);
    if (entry.searchText)
        m_texts.release(entry.searchLength);
    entry.searchText = m_texts.store(scratch.data(), used);
    entry.searchLength = used;

    // Gathered per prompt first, so each bucket row is written once for this slot.
    const quint64 bit = quint64(1) << (slot & 63);
    for (size_t word = 0; word < signature.size(); ++word) {
        for (quint64 bits = signature[word]; bits != 0; bits &= bits - 1)
            m_buckets[word * 64 + size_t(std::countr_zero(bits))][size_t(slot >> 6)] |= bit;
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

    for (size_t slot = 0; slot < seen.size(); ++slot) {
        Entry& entry = m_entries[slot];
        if (seen[slot] || !entry.prompt)
            continue;
        m_slotOfPrompt.remove(entry.prompt);
        clearSlot(int(slot));
        m_texts.release(entry.searchLength);
        entry = Entry();
        m_freeSlots.push_back(int(slot));
    }
    if (m_texts.isMostlyUnused())
        compactTexts();
}

void PromptSearchIndex::prepare(const QList<PromptPtr>& orderedPrompts, qsizetype from, qsizetype count) {
    // Room for the whole library at once: growing the buckets slice by slice would copy them again
    // and again.
    reserveSlots(std::max(m_entries.size(), size_t(orderedPrompts.size())));
    std::vector<char> scratch;
    const qsizetype end = std::min(orderedPrompts.size(), std::max<qsizetype>(from, 0) + std::max<qsizetype>(count, 0));
    for (qsizetype position = std::max<qsizetype>(from, 0); position < end; ++position) {
        const Prompt& prompt = *orderedPrompts.at(position);
        const int slot = m_slotOfPrompt.value(&prompt, -1);
        if (slot >= 0) {
            if (!sameTexts(m_entries[size_t(slot)], prompt))
                index(slot, prompt, true, scratch);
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
    }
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
    QList<int> matching;
    scan(search, 0, search.size(), matching);
    return matching;
}

bool PromptSearchIndex::plainMatches(const Entry& entry, const QString& query) {
    if (entry.title.toLower().contains(query) || entry.body.toLower().contains(query))
        return true;
    return std::any_of(entry.tagNames.cbegin(), entry.tagNames.cend(),
                       [&](const QString& name) { return name.toLower().contains(query); });
}

PromptSearchIndex::Search PromptSearchIndex::prepareSearch(const QString& searchText, const QList<int>* within) const {
    Search search;
    search.m_query = promptSearchQuery(searchText);
    search.m_narrowed = within != nullptr && !search.m_query.isEmpty();
    if (search.m_narrowed)
        search.m_within = *within;
    search.m_size = search.m_narrowed ? search.m_within.size() : m_prompts.size();
    const QString& query = search.m_query;
    if (query.isEmpty())
        return search;
    if (query.contains(separator) || !searchableAsUtf8(query)) {
        search.m_plain = true;
        return search;
    }

    // A match lies inside one text, so every n-gram of the query is an n-gram of that text: the
    // query's trigrams (or its one bigram or character when shorter) are all in the signature.
    const int gramLength = int(std::min<qsizetype>(query.size(), 3));
    for (qsizetype i = 0; i + gramLength <= query.size(); ++i) {
        const std::vector<quint64>& bucket = m_buckets[size_t(bucketOf(query.constData() + i, gramLength))];
        if (i == 0) {
            search.m_candidates = bucket;
            continue;
        }
        for (size_t word = 0; word < search.m_candidates.size(); ++word)
            search.m_candidates[word] &= bucket[word];
    }
    // An ASCII character's bucket is exact: its prompts are the matches.
    search.m_exact = query.size() == 1 && query.front().unicode() < asciiBuckets;
    search.m_needle = query.toUtf8();
    return search;
}

void PromptSearchIndex::scan(const Search& search, qsizetype from, qsizetype to, QList<int>& matches) const {
    const auto positionAt = [&](qsizetype entry) { return search.m_narrowed ? search.m_within.at(entry) : int(entry); };
    if (search.matchesEverything()) {
        for (qsizetype entry = from; entry < to; ++entry)
            matches.append(positionAt(entry));
        return;
    }
    if (search.m_plain) {
        for (qsizetype entry = from; entry < to; ++entry) {
            const int position = positionAt(entry);
            if (plainMatches(m_entries[size_t(m_slotOfPosition[size_t(position)])], search.m_query))
                matches.append(position);
        }
        return;
    }

    const std::vector<quint64>& candidates = search.m_candidates;
    const auto isCandidate = [&](int slot) { return (candidates[size_t(slot >> 6)] >> (slot & 63) & 1) != 0; };
    const char* needle = search.m_needle.constData();
    for (qsizetype entry = from; entry < to; ++entry) {
        if (!search.m_exact && entry + prefetchDistance < to) {
            const int ahead = m_slotOfPosition[size_t(positionAt(entry + prefetchDistance))];
            if (isCandidate(ahead))
                prefetch(m_entries[size_t(ahead)].searchText);
        }
        const int position = positionAt(entry);
        const int slot = m_slotOfPosition[size_t(position)];
        if (!isCandidate(slot))
            continue;
        const Entry& indexed = m_entries[size_t(slot)];
        bool found = search.m_exact;
        if (!found && indexed.plainSearch)
            found = plainMatches(indexed, search.m_query);
        else if (!found)
            found = std::strstr(indexed.searchText, needle) != nullptr;
        if (found)
            matches.append(position);
    }
}
