#pragma once

#include <cstddef>
#include <mutex>

// Blocks of one size carved from 64 KiB chunks: blocks made one after another lie side by side,
// whatever state the heap is in, and carry no allocator header. The chunks are mapped apart from
// the heap; a chunk whose blocks are all released is kept for the next pool that needs one. Safe
// to use from any thread. Under AddressSanitizer a block that is not handed out is poisoned, so
// that a read of a released block is reported.
class BlockPool
{
public:
    explicit BlockPool(std::size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool &) = delete;
    BlockPool &operator=(const BlockPool &) = delete;

    // Throws std::bad_alloc when the system has no room.
    void *allocate();
    // `block` came from allocate() of any pool.
    static void release(void *block);

    std::size_t chunkCount() const;
    std::size_t blocksPerChunk() const { return m_perChunk; }

    // Over every pool of the process: the bytes of the blocks handed out and not released, and
    // those of the chunks that hold them, for a measure of what a part of the program holds that
    // does not count the room it left free in shared chunks.
    static std::size_t blockBytesInUse();
    static std::size_t chunkBytesInUse();
    // Hands the pages of the chunks no pool holds back to the system; the chunks are used again
    // as they are needed.
    static void releaseFreeChunks();
    // The bytes of the chunks no pool holds, kept for reuse.
    static std::size_t keptChunkBytes();

    static constexpr std::size_t chunkBytes = 64 * 1024;

private:
    struct Chunk;
    Chunk *newChunk();
    void releaseIn(Chunk *chunk, void *block);
    void link(Chunk *chunk);
    void unlink(Chunk *chunk);

    mutable std::mutex m_mutex;
    std::size_t m_blockSize;
    std::size_t m_firstOffset;
    std::size_t m_perChunk;
    // Blocks come from here until it is full.
    Chunk *m_current = nullptr;
    // Chunks other than the current one with blocks free.
    Chunk *m_partial = nullptr;
    std::size_t m_chunks = 0;
};

// The pool of one type's objects, for its class-level operator new and delete.
template<typename Type> class PooledObjects
{
public:
    static void *allocate() { return pool().allocate(); }
    static void release(void *block) { BlockPool::release(block); }

private:
    // Never destroyed: a block may be released while static objects are torn down.
    static BlockPool &pool()
    {
        static BlockPool *const blocks = new BlockPool(sizeof(Type));
        return *blocks;
    }
};
