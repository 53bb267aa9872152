#include "AllocatorTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void AllocatorTuning::keepFreedMemoryUntilTrimmed()
{
#if defined(__GLIBC__)
    // Setting either threshold ends glibc's adaptive thresholds, so both are fixed: lists up to
    // the largest mmap threshold glibc allows come from the heap, and only an explicit trim gives
    // the heap's free pages back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Larger lists too (a large organisation's task records pass that threshold): a mapped
    // block goes back to the system when freed, and every refresh would fault it in anew.
    mallopt(M_MMAP_MAX, 0);
    // One heap for every thread: lists built by the worker threads and kept by the GUI thread
    // would otherwise hold pages in an arena of their own that the GUI thread's frees and
    // allocations never reuse.
    mallopt(M_ARENA_MAX, 1);
#endif
}
