#pragma once

#include "logic/store/HugePageBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// A text held as TextBytes inside a large shared block, kept alive by every text in it. A library's
// bodies are packed side by side in blocks of one huge page each as they are read: the search reads
// a little of every body on each keystroke, and texts spread over small pages would each cost the
// processor a page-table walk. A text written later has a small block of its own. Immutable.
class PackedText {
public:
    PackedText() = default;
    // A copy of the text's TextBytes in a block of its own.
    explicit PackedText(QStringView text);

    const char* data() const { return m_data ? m_data.get() : ""; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QByteArrayView bytes() const { return QByteArrayView(data(), m_size); }
    QString toText() const;

    // The same bytes in the same place: a copy of this very text.
    bool isSameAs(const PackedText& other) const { return m_data == other.m_data && m_size == other.m_size; }
    friend bool operator==(const PackedText& a, const PackedText& b) { return a.isSameAs(b) || a.bytes() == b.bytes(); }

private:
    friend class PackedTextWriter;
    static PackedText ownCopy(QByteArrayView bytes);
    PackedText(std::shared_ptr<const char> data, qsizetype size)
        : m_data(std::move(data))
        , m_size(size) {}

    std::shared_ptr<const char> m_data; // shares ownership of its block
    qsizetype m_size = 0;
};

// Packs texts one after another into blocks of one huge page. For one thread at a time.
class PackedTextWriter {
public:
    PackedTextWriter() = default;
    PackedTextWriter(const PackedTextWriter&) = delete;
    PackedTextWriter& operator=(const PackedTextWriter&) = delete;
    ~PackedTextWriter();

    PackedText add(QStringView text);

private:
    static constexpr qsizetype blockSize = HugePageBlocks::blockSize;
    // A longer text has a block of its own.
    static constexpr qsizetype largestPacked = blockSize / 8;
    PackedText add(const QByteArray& bytes);
    char* room(qsizetype size);
    // Gives the system back the pages of the last block that hold nothing.
    void releaseUnusedTail();

    std::shared_ptr<char> m_block;
    qsizetype m_used = 0;
};
