#include "BlockPool.h"

#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVRA_TEST_POISONS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KELVRA_TEST_POISONS 1
#endif
#if defined(KELVRA_TEST_POISONS)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// A pattern that tells every block apart, so that two blocks sharing memory show.
void fill(void *block, std::size_t bytes, unsigned char mark)
{
    std::memset(block, mark, bytes);
}

bool holds(const void *block, std::size_t bytes, unsigned char mark)
{
    const auto *at = static_cast<const unsigned char *>(block);
    for (std::size_t i = 0; i < bytes; ++i) {
        if (at[i] != mark)
            return false;
    }
    return true;
}

std::uintptr_t chunkOf(const void *block)
{
    return reinterpret_cast<std::uintptr_t>(block) & ~std::uintptr_t(BlockPool::chunkBytes - 1);
}

} // namespace

class TestBlockPool : public QObject
{
    Q_OBJECT

private slots:
    void blocksLieSideBySide_data();
    void blocksLieSideBySide();
    void releasedBlocksAreTakenAgainAndEmptyChunksGoBack();
    void chunksGivenBackServeOtherPools_data();
    void chunksGivenBackServeOtherPools();
    void threadsShareOnePool();
};

void TestBlockPool::blocksLieSideBySide_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("smaller than a pointer") << 3;
    QTest::newRow("not a multiple of the alignment") << 100;
    QTest::newRow("a task's values") << 424;
    QTest::newRow("half a chunk") << int(BlockPool::chunkBytes / 2 - 256);
}

void TestBlockPool::blocksLieSideBySide()
{
    QFETCH(int, size);
    BlockPool pool {std::size_t(size)};
    const std::size_t perChunk = pool.blocksPerChunk();
    QVERIFY(perChunk >= 1);
    const std::size_t count = perChunk * 3 + 1;
    const std::size_t blockBytesBefore = BlockPool::blockBytesInUse();
    const std::size_t chunkBytesBefore = BlockPool::chunkBytesInUse();
    // Blocks are rounded up to the alignment, and hold at least a pointer.
    const std::size_t rounded
        = (std::max<std::size_t>(std::size_t(size), sizeof(void *)) + alignof(std::max_align_t) - 1)
        / alignof(std::max_align_t) * alignof(std::max_align_t);
    std::vector<void *> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        void *block = pool.allocate();
        QCOMPARE(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        fill(block, std::size_t(size), static_cast<unsigned char>(i % 251));
        blocks.push_back(block);
    }
    QCOMPARE(pool.chunkCount(), std::size_t(4));
    QCOMPARE(BlockPool::blockBytesInUse() - blockBytesBefore, count * rounded);
    QCOMPARE(BlockPool::chunkBytesInUse() - chunkBytesBefore, 4 * BlockPool::chunkBytes);
    // Blocks made one after another follow one another within a chunk, and none overlaps.
    std::set<std::uintptr_t> chunks;
    for (std::size_t i = 0; i < count; ++i) {
        QVERIFY2(holds(blocks[i], std::size_t(size), static_cast<unsigned char>(i % 251)),
                 qPrintable(QString::number(i)));
        chunks.insert(chunkOf(blocks[i]));
        if (i % perChunk != 0)
            QVERIFY(static_cast<char *>(blocks[i]) > static_cast<char *>(blocks[i - 1]));
        if (i % perChunk != 0)
            QCOMPARE(chunkOf(blocks[i]), chunkOf(blocks[i - 1]));
    }
    QCOMPARE(chunks.size(), std::size_t(4));
    for (void *block : blocks)
        BlockPool::release(block);
    // Only the chunk blocks come from next stays.
    QCOMPARE(pool.chunkCount(), std::size_t(1));
    QCOMPARE(BlockPool::blockBytesInUse(), blockBytesBefore);
    QCOMPARE(BlockPool::chunkBytesInUse() - chunkBytesBefore, BlockPool::chunkBytes);
}

void TestBlockPool::releasedBlocksAreTakenAgainAndEmptyChunksGoBack()
{
    BlockPool pool(64);
    const std::size_t perChunk = pool.blocksPerChunk();
    std::vector<void *> first;
    for (std::size_t i = 0; i < perChunk; ++i)
        first.push_back(pool.allocate());
    std::vector<void *> second;
    for (std::size_t i = 0; i < perChunk; ++i)
        second.push_back(pool.allocate());
    QCOMPARE(pool.chunkCount(), std::size_t(2));

    // A block released from the full first chunk is taken again once the second is full.
    void *hole = first[perChunk / 2];
    BlockPool::release(hole);
    QCOMPARE(pool.allocate(), hole);
    QCOMPARE(pool.chunkCount(), std::size_t(2));

    // Blocks come from the first chunk now: emptied, it stays; the second, emptied, goes back.
    for (void *block : first)
        BlockPool::release(block);
    QCOMPARE(pool.chunkCount(), std::size_t(2));
    for (void *block : second)
        BlockPool::release(block);
    QCOMPARE(pool.chunkCount(), std::size_t(1));
    // The emptied chunk gives its blocks again.
    void *again = pool.allocate();
    QCOMPARE(chunkOf(again), chunkOf(hole));
    BlockPool::release(again);

    // Releasing nothing is harmless.
    BlockPool::release(nullptr);
    QCOMPARE(pool.chunkCount(), std::size_t(1));
}

void TestBlockPool::chunksGivenBackServeOtherPools_data()
{
    QTest::addColumn<int>("releaseEvery");
    QTest::newRow("kept resident") << 0;
    QTest::newRow("pages handed back after every round") << 1;
    QTest::newRow("pages handed back after every other round") << 2;
}

void TestBlockPool::chunksGivenBackServeOtherPools()
{
    QFETCH(int, releaseEvery);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Every chunk mapped so far, held by a pool or kept: reuse leaves the sum as it is.
    const auto mappedBytes
        = [] { return BlockPool::chunkBytesInUse() + BlockPool::keptChunkBytes(); };
    std::size_t mapped = 0;
    for (int round = 0; round < 6; ++round) {
        // Rounds take more chunks than the one before gave back, then fewer, so that the chunks
        // kept were given back and handed to the system at different times.
        const std::size_t wanted = round % 2 == 0 ? 5 : 2;
        const std::size_t size = 40 + std::size_t(round) * 150;
        const auto mark = [&](std::size_t i) {
            return static_cast<unsigned char>((i + std::size_t(round)) % 251);
        };
        std::set<std::uintptr_t> chunks;
        {
            BlockPool pool(size);
            std::vector<void *> blocks;
            for (std::size_t i = 0; i < pool.blocksPerChunk() * wanted; ++i) {
                blocks.push_back(pool.allocate());
                fill(blocks.back(), size, mark(i));
            }
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                QVERIFY2(holds(blocks[i], size, mark(i)),
                         qPrintable(QStringLiteral("round %1, block %2").arg(round).arg(i)));
                chunks.insert(chunkOf(blocks[i]));
            }
            QCOMPARE(chunks.size(), wanted);
            if (round == 0)
                mapped = mappedBytes();
            else
                QCOMPARE(mappedBytes(), mapped);
            for (void *block : blocks)
                BlockPool::release(block);
        }
        QCOMPARE(mappedBytes(), mapped);
#if defined(KELVRA_TEST_POISONS)
        // A read of a released block is still reported once its chunk is given back.
        for (const std::uintptr_t chunk : chunks) {
            void *start = reinterpret_cast<void *>(chunk);
            QCOMPARE(__asan_region_is_poisoned(start, BlockPool::chunkBytes), start);
        }
#endif
        if (releaseEvery > 0 && round % releaseEvery == 0) {
            BlockPool::releaseFreeChunks();
            // Not one page of the chunks given back stays resident.
            std::vector<unsigned char> resident(BlockPool::chunkBytes / page);
            for (const std::uintptr_t chunk : chunks) {
                QCOMPARE(mincore(reinterpret_cast<void *>(chunk), BlockPool::chunkBytes,
                                 resident.data()),
                         0);
                QVERIFY(std::none_of(resident.cbegin(), resident.cend(),
                                     [](unsigned char pageMark) { return pageMark & 1; }));
            }
        }
    }
}

void TestBlockPool::threadsShareOnePool()
{
    BlockPool pool(48);
    constexpr int rounds = 2000;
    std::atomic<bool> overlapped = false;
    const auto work = [&](unsigned char mark) {
        std::vector<void *> held;
        for (int round = 0; round < rounds; ++round) {
            void *block = pool.allocate();
            fill(block, 48, mark);
            held.push_back(block);
            // Release about a third, keeping the rest a while, so that both threads free into
            // chunks the other one fills.
            if (round % 3 == 2) {
                void *oldest = held.front();
                held.erase(held.begin());
                if (!holds(oldest, 48, mark))
                    overlapped = true;
                BlockPool::release(oldest);
            }
        }
        for (void *block : held) {
            if (!holds(block, 48, mark))
                overlapped = true;
            BlockPool::release(block);
        }
    };
    std::thread one(work, static_cast<unsigned char>(0x11));
    std::thread other(work, static_cast<unsigned char>(0x77));
    one.join();
    other.join();
    QVERIFY(!overlapped);
    QCOMPARE(pool.chunkCount(), std::size_t(1));
}

QTEST_APPLESS_MAIN(TestBlockPool)
#include "tst_BlockPool.moc"
