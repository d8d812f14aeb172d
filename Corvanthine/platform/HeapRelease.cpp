#include "HeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void releaseFreeHeapMemory() {
#if defined(__GLIBC__)
    // Every arena, the threads' ones included, and free pages in the middle of the heap too.
    malloc_trim(0);
#endif
}
