#include "BlockPool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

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

} // namespace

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
        UNPOISON(m_current, chunkBytes);
        std::free(m_current);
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
        UNPOISON(chunk, chunkBytes);
        std::free(chunk);
        return;
    }
    if (wasFull)
        link(chunk);
}

BlockPool::Chunk *BlockPool::newChunk()
{
    void *memory = std::aligned_alloc(chunkBytes, chunkBytes);
    if (!memory)
        throw std::bad_alloc();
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
