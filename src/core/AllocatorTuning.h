#pragma once

// How the process's allocator hands memory back. A refresh frees and allocates the store's large
// lists again; if the allocator gave those pages back on every free, the next refresh would fault
// every page in anew. Freed memory is kept until a quiet moment trims it (see malloc_trim).
class AllocatorTuning
{
public:
    // Large blocks, however large, come from the heap, one heap for all threads, and the heap is
    // not trimmed on free. Call once at start-up, before the store is filled.
    static void keepFreedMemoryUntilTrimmed();
};
