/*
 * Stores texts as immutable UTF bytes held by a shared pointer and a size. ownCopy gives a text a
 * heap array of its own. PackedTextWriter instead packs many short texts side by side into large
 * aligned blocks, and each text holds an aliasing pointer that keeps its whole block alive. When
 * the next text does not fit, and when the writer is destroyed, the unused tail pages of the
 * current block are returned to the system before the writer lets go of that block.
 */
#include "PackedText.h"

#include "TextBytes.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

PackedText::PackedText(QStringView text)
    : PackedText(ownCopy(TextBytes::fromText(text))) {}

PackedText PackedText::ownCopy(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return {};
    std::shared_ptr<char[]> block(new char[size_t(bytes.size())]);
    std::memcpy(block.get(), bytes.data(), size_t(bytes.size()));
    // The aliasing constructor makes the text share ownership of the whole array, which is freed
    // with delete[] once the last copy of the text is gone.
    return PackedText(std::shared_ptr<const char>(block, block.get()), bytes.size());
}

QString PackedText::toText() const {
    return TextBytes::toText(bytes());
}

PackedTextWriter::~PackedTextWriter() {
    releaseUnusedTail();
}

char* PackedTextWriter::room(qsizetype size) {
    // A text that does not fit in what is left of the block starts a new block. The old block
    // stays alive through the texts already pointing into it.
    if (!m_block || m_used + size > blockSize) {
        releaseUnusedTail();
        auto* block = static_cast<char*>(std::aligned_alloc(size_t(blockSize), size_t(blockSize)));
        if (!block)
            throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(block, size_t(blockSize), MADV_HUGEPAGE);
#endif
        m_block = std::shared_ptr<char>(block, [](char* memory) { std::free(memory); });
        m_used = 0;
    }
    char* place = m_block.get() + m_used;
    m_used += size;
    return place;
}

void PackedTextWriter::releaseUnusedTail() {
    if (!m_block || m_used >= blockSize)
        return;
#if defined(MADV_NOHUGEPAGE) && defined(MADV_DONTNEED)
    static const qsizetype pageSize = std::max<qsizetype>(sysconf(_SC_PAGESIZE), 1);
    // Rounded up to a page boundary, so the page holding the last used byte is kept. With
    // 4096-byte pages and 5000 bytes used, release starts at 8192.
    const qsizetype from = (m_used + pageSize - 1) / pageSize * pageSize;
    if (from < blockSize) {
        char* tail = m_block.get() + from;
        // Kept to small pages, or the system would later fill the tail in again to make a huge page.
        madvise(tail, size_t(blockSize - from), MADV_NOHUGEPAGE);
        madvise(tail, size_t(blockSize - from), MADV_DONTNEED);
    }
#endif
    m_block.reset();
}

PackedText PackedTextWriter::add(QStringView text) {
    // Most texts are ASCII, written straight into a block; others are converted first.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii || text.size() > largestPacked)
        return ascii ? PackedText::ownCopy(text.toLatin1()) : add(TextBytes::fromText(text));
    // Tested only after the branches above, so an empty text yields an empty PackedText and takes
    // no room in a block.
    if (text.isEmpty())
        return {};
    char* place = room(text.size());
    std::transform(text.begin(), text.end(), place, [](QChar c) { return char(c.unicode()); });
    // Points at its own place in the block while sharing ownership of the whole block.
    return PackedText(std::shared_ptr<const char>(m_block, place), text.size());
}

PackedText PackedTextWriter::add(const QByteArray& bytes) {
    if (bytes.size() > largestPacked)
        return PackedText::ownCopy(bytes);
    char* place = room(bytes.size());
    std::memcpy(place, bytes.constData(), size_t(bytes.size()));
    return PackedText(std::shared_ptr<const char>(m_block, place), bytes.size());
}
