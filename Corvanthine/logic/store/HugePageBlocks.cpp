/*
 * Gets blockSize-aligned blocks from aligned_alloc and advises the kernel about huge pages through
 * madvise, only where the platform defines the advice flags.
 */
#include "logic/store/HugePageBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace HugePageBlocks {

char* allocate(size_t size) {
    auto* block = static_cast<char*>(std::aligned_alloc(size_t(blockSize), size));
    if (!block)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    madvise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void releaseTail(char* block, qsizetype used) {
#if defined(MADV_NOHUGEPAGE) && defined(MADV_DONTNEED)
    static const qsizetype pageSize = std::max<qsizetype>(sysconf(_SC_PAGESIZE), 1);
    // Rounds used up to whole pages: with 4096-byte pages, used 5000 gives 8192, so the page
    // holding the last used byte is kept.
    const qsizetype from = (used + pageSize - 1) / pageSize * pageSize;
    if (from >= blockSize)
        return;
    madvise(block + from, size_t(blockSize - from), MADV_NOHUGEPAGE);
    madvise(block + from, size_t(blockSize - from), MADV_DONTNEED);
#else
    Q_UNUSED(block);
    Q_UNUSED(used);
#endif
}

} // namespace HugePageBlocks
