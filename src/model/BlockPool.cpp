#include "BlockPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVRA_POOL_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVRA_POOL_POISONS 1
#endif
#if defined(KELVRA_POOL_POISONS)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#else
#define POISON(at, bytes) ((void)(at), (void)(bytes))
#define UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#endif

struct BlockPool::Chunk
{
    BlockPool *pool = nullptr;
    Chunk *previous = nullptr;
    Chunk *next = nullptr;
    // Released blocks, each holding the next one's address.
    void *free = nullptr;
    std::size_t live = 0;
    // Blocks handed out from the chunk's untouched end so far.
    std::size_t carved = 0;
    bool linked = false;
};

namespace {

constexpr std::size_t blockAlignment = alignof(std::max_align_t);

constexpr std::size_t roundedUp(std::size_t bytes, std::size_t to)
{
    return (bytes + to - 1) / to * to;
}

std::atomic<std::size_t> blockBytes = 0;
std::atomic<std::size_t> chunkBytesTaken = 0;

// Chunks come from regions mapped apart from the heap: aligned inside the heap, each would leave a
// gap before and after it that fragments the heap. A chunk given back is kept, its pages resident,
// for the next pool that needs one; releaseFree() hands the pages of the kept ones to the system.
// Which chunks are kept is marked per region, outside the chunks, so that none of their pages has
// to stay.
class ChunkSource
{
public:
    void *take()
    {
        std::lock_guard lock(m_mutex);
        // A chunk whose pages are still resident first: it costs no page faults.
        for (std::uint32_t Region::*kept : {&Region::resident, &Region::released}) {
            for (Region &region : m_regions) {
                if (std::uint32_t &marks = region.*kept) {
                    const int index = std::countr_zero(marks);
                    marks &= ~(std::uint32_t(1) << index);
                    void *chunk
                        = reinterpret_cast<void *>(region.base + std::size_t(index) * chunkBytes);
                    UNPOISON(chunk, chunkBytes);
                    return chunk;
                }
            }
        }
        if (m_next == m_end)
            mapRegion();
        void *chunk = reinterpret_cast<void *>(m_next);
        m_next += chunkBytes;
        return chunk;
    }

    // `chunk` may hold poisoned blocks.
    void give(void *chunk)
    {
#if defined(KELVRA_POOL_POISONS)
        // What the chunk held must not count as pointers for the leak check, nor be read.
        UNPOISON(chunk, chunkBytes);
        std::memset(chunk, 0, chunkBytes);
        POISON(chunk, chunkBytes);
#endif
        std::lock_guard lock(m_mutex);
        const auto address = reinterpret_cast<std::uintptr_t>(chunk);
        const auto after = std::upper_bound(
            m_regions.begin(), m_regions.end(), address,
            [](std::uintptr_t at, const Region &region) { return at < region.base; });
        Region &region = *(after - 1);
        region.resident |= std::uint32_t(1) << ((address - region.base) / chunkBytes);
    }

    void releaseFree()
    {
        std::lock_guard lock(m_mutex);
        for (Region &region : m_regions) {
            // One call for each run of kept chunks side by side.
            std::uint32_t marks = region.resident;
            while (marks) {
                const int first = std::countr_zero(marks);
                const int run = std::countr_one(marks >> first);
                madvise(reinterpret_cast<void *>(region.base + std::size_t(first) * chunkBytes),
                        std::size_t(run) * chunkBytes, MADV_DONTNEED);
                marks &= run == 32 ? 0 : ~(((std::uint32_t(1) << run) - 1) << first);
            }
            region.released |= region.resident;
            region.resident = 0;
        }
    }

    std::size_t keptBytes()
    {
        std::lock_guard lock(m_mutex);
        std::size_t chunks = 0;
        for (const Region &region : m_regions)
            chunks += std::size_t(std::popcount(region.resident) + std::popcount(region.released));
        return chunks * chunkBytes;
    }

private:
    static constexpr std::size_t chunkBytes = BlockPool::chunkBytes;
    static constexpr std::size_t regionChunks = 32;
    static constexpr std::size_t regionBytes = regionChunks * chunkBytes;

    // A region's kept chunks, a bit for each (the chunk at base + bit * chunkBytes).
    struct Region
    {
        std::uintptr_t base = 0;
        std::uint32_t resident = 0;
        std::uint32_t released = 0;
    };

    void mapRegion()
    {
        m_regions.reserve(m_regions.size() + 1);
        // Mapped a chunk larger than needed, so that an aligned region lies within; the ends
        // outside it are unmapped.
        const std::size_t mapped = regionBytes + chunkBytes;
        void *memory
            = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(memory);
        const std::uintptr_t aligned = roundedUp(start, chunkBytes);
        if (aligned > start)
            munmap(memory, aligned - start);
        if (const std::uintptr_t tail = start + mapped - (aligned + regionBytes))
            munmap(reinterpret_cast<void *>(aligned + regionBytes), tail);
        m_next = aligned;
        m_end = aligned + regionBytes;
        const auto at = std::upper_bound(
            m_regions.begin(), m_regions.end(), aligned,
            [](std::uintptr_t base, const Region &region) { return base < region.base; });
        m_regions.insert(at, Region {aligned});
#if defined(KELVRA_POOL_POISONS)
        // Blocks hold the only pointers to some heap objects; the leak check reads them here.
        __lsan_register_root_region(reinterpret_cast<void *>(aligned), regionBytes);
#endif
    }

    std::mutex m_mutex;
    // Ordered by base.
    std::vector<Region> m_regions;
    // Where the next chunk is carved from the last region mapped, and its end.
    std::uintptr_t m_next = 0;
    std::uintptr_t m_end = 0;
};

// Never destroyed: chunks may be given back while static objects are torn down.
ChunkSource &chunkSource()
{
    static ChunkSource *const source = new ChunkSource;
    return *source;
}

} // namespace

void BlockPool::releaseFreeChunks()
{
    chunkSource().releaseFree();
}

std::size_t BlockPool::keptChunkBytes()
{
    return chunkSource().keptBytes();
}

std::size_t BlockPool::blockBytesInUse()
{
    return blockBytes.load(std::memory_order_relaxed);
}

std::size_t BlockPool::chunkBytesInUse()
{
    return chunkBytesTaken.load(std::memory_order_relaxed);
}

BlockPool::BlockPool(std::size_t blockSize)
    : m_blockSize(
        roundedUp(blockSize < sizeof(void *) ? sizeof(void *) : blockSize, blockAlignment))
    , m_firstOffset(roundedUp(sizeof(Chunk), blockAlignment))
    , m_perChunk((chunkBytes - m_firstOffset) / m_blockSize)
{
    if (m_perChunk == 0)
        throw std::bad_alloc();
}

BlockPool::~BlockPool()
{
    // Blocks still held keep their chunks; only an empty current chunk is given back.
    if (m_current && m_current->live == 0) {
        chunkBytesTaken.fetch_sub(chunkBytes, std::memory_order_relaxed);
        chunkSource().give(m_current);
    }
}

std::size_t BlockPool::chunkCount() const
{
    std::lock_guard lock(m_mutex);
    return m_chunks;
}

void *BlockPool::allocate()
{
    std::lock_guard lock(m_mutex);
    if (!m_current || m_current->live == m_perChunk) {
        if (m_partial) {
            m_current = m_partial;
            unlink(m_current);
        } else {
            m_current = newChunk();
        }
    }
    Chunk *chunk = m_current;
    void *block;
    if (chunk->free) {
        block = chunk->free;
        UNPOISON(block, m_blockSize);
        chunk->free = *static_cast<void **>(block);
    } else {
        block = reinterpret_cast<char *>(chunk) + m_firstOffset + chunk->carved * m_blockSize;
        UNPOISON(block, m_blockSize);
        ++chunk->carved;
    }
    ++chunk->live;
    blockBytes.fetch_add(m_blockSize, std::memory_order_relaxed);
    return block;
}

void BlockPool::release(void *block)
{
    if (!block)
        return;
    auto *chunk = reinterpret_cast<Chunk *>(reinterpret_cast<std::uintptr_t>(block)
                                            & ~std::uintptr_t(chunkBytes - 1));
    chunk->pool->releaseIn(chunk, block);
}

void BlockPool::releaseIn(Chunk *chunk, void *block)
{
    std::lock_guard lock(m_mutex);
    *static_cast<void **>(block) = chunk->free;
    POISON(block, m_blockSize);
    chunk->free = block;
    const bool wasFull = chunk->live == m_perChunk;
    --chunk->live;
    blockBytes.fetch_sub(m_blockSize, std::memory_order_relaxed);
    if (chunk == m_current)
        return;
    if (chunk->live == 0) {
        if (chunk->linked)
            unlink(chunk);
        --m_chunks;
        chunkBytesTaken.fetch_sub(chunkBytes, std::memory_order_relaxed);
        chunkSource().give(chunk);
        return;
    }
    if (wasFull)
        link(chunk);
}

BlockPool::Chunk *BlockPool::newChunk()
{
    void *memory = chunkSource().take();
    auto *chunk = new (memory) Chunk;
    chunk->pool = this;
    POISON(static_cast<char *>(memory) + m_firstOffset, chunkBytes - m_firstOffset);
    ++m_chunks;
    chunkBytesTaken.fetch_add(chunkBytes, std::memory_order_relaxed);
    return chunk;
}

void BlockPool::link(Chunk *chunk)
{
    chunk->previous = nullptr;
    chunk->next = m_partial;
    if (m_partial)
        m_partial->previous = chunk;
    m_partial = chunk;
    chunk->linked = true;
}

void BlockPool::unlink(Chunk *chunk)
{
    if (chunk->previous)
        chunk->previous->next = chunk->next;
    else
        m_partial = chunk->next;
    if (chunk->next)
        chunk->next->previous = chunk->previous;
    chunk->previous = chunk->next = nullptr;
    chunk->linked = false;
}
