#pragma once

// Hands the memory the C library's allocator holds free (left over from reading the library and
// building its index) back to the system, so the program's resident size is what it uses. Costs a
// walk over the free memory: for a quiet moment, not for every change.
void releaseFreeHeapMemory();
