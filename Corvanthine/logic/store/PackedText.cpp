/*
 * Texts share their block through aliasing shared pointers, so a block is freed only after its
 * writer and every text pointing into it are gone. The writer fills one huge-page block until a
 * text no longer fits, then starts another.
 */
#include "logic/store/PackedText.h"

#include "logic/store/HugePageBlocks.h"
#include "logic/store/TextBytes.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>

PackedText::PackedText(QStringView text)
    : PackedText(ownCopy(TextBytes::fromText(text))) {}

PackedText PackedText::ownCopy(QByteArrayView bytes) {
    // Empty input gets no block, and the default text reads as "".
    if (bytes.isEmpty())
        return {};
    std::shared_ptr<char[]> block(new char[size_t(bytes.size())]);
    std::memcpy(block.get(), bytes.data(), size_t(bytes.size()));
    // The aliasing constructor shares ownership of the whole array while pointing at its first
    // byte.
    return PackedText(std::shared_ptr<const char>(block, block.get()), bytes.size());
}

QString PackedText::toText() const {
    return TextBytes::toText(bytes());
}

PackedTextWriter::~PackedTextWriter() {
    releaseUnusedTail();
}

char* PackedTextWriter::room(qsizetype size) {
    // A text that does not fit leaves the rest of the current block unused: with 100 bytes free, a
    // 200-byte text starts a new block.
    if (!m_block || m_used + size > blockSize) {
        releaseUnusedTail();
        m_block =
            std::shared_ptr<char>(HugePageBlocks::allocate(size_t(blockSize)), [](char* memory) { std::free(memory); });
        m_used = 0;
    }
    char* place = m_block.get() + m_used;
    m_used += size;
    return place;
}

void PackedTextWriter::releaseUnusedTail() {
    if (!m_block)
        return;
    HugePageBlocks::releaseTail(m_block.get(), m_used);
    m_block.reset();
}

PackedText PackedTextWriter::add(QStringView text) {
    // Most texts are ASCII, written straight into a block; others are converted first.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Non-ASCII text is encoded by TextBytes and goes through the byte overload; ASCII text longer
    // than largestPacked is copied on its own, one byte per character.
    if (!ascii || text.size() > largestPacked)
        return ascii ? PackedText::ownCopy(text.toLatin1()) : add(TextBytes::fromText(text));
    if (text.isEmpty())
        return {};
    char* place = room(text.size());
    std::transform(text.begin(), text.end(), place, [](QChar c) { return char(c.unicode()); });
    return PackedText(std::shared_ptr<const char>(m_block, place), text.size());
}

PackedText PackedTextWriter::add(const QByteArray& bytes) {
    if (bytes.size() > largestPacked)
        return PackedText::ownCopy(bytes);
    char* place = room(bytes.size());
    std::memcpy(place, bytes.constData(), size_t(bytes.size()));
    return PackedText(std::shared_ptr<const char>(m_block, place), bytes.size());
}
