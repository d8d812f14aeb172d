#pragma once

#include <QtGlobal>
#include <cstddef>

// Blocks of memory the size of the processor's huge pages, for many small texts read a little at a
// time on every search: spread over small pages, each would cost the processor a page-table walk.
namespace HugePageBlocks {

inline constexpr qsizetype blockSize = 2 << 20;

// A block of `size` bytes (a multiple of blockSize), aligned to blockSize and asked of the system as
// huge pages. Freed with std::free. Throws std::bad_alloc when there is no memory.
char* allocate(size_t size);

// Gives the system back the pages of the block's first blockSize bytes past `used`, and keeps them
// to small pages: otherwise the system would later fill them in again to make a huge page.
void releaseTail(char* block, qsizetype used);

} // namespace HugePageBlocks
