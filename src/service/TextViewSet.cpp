/*
 * Keeps an open table probed slot by slot, its size a power of two so that a mask can wrap the
 * position.
 */
#include "TextViewSet.h"
#include "ShortBytesHash.h"

#include <bit>

namespace {

constexpr size_t usedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
constexpr size_t textSeed = size_t(0x2545F4914F6CDD1DULL);

} // namespace

// A count of 33 asks for 66 slots and gets 128; the smallest table has 64.
void TextViewSet::reserve(qsizetype count)
{
    // At most half full.
    const size_t needed = std::bit_ceil(size_t(std::max<qsizetype>(count, 32)) * 2);
    if (needed > m_slots.size())
        rehash(needed);
}

bool TextViewSet::insert(QStringView text)
{
    // Growing before the search keeps free slots in the table, so the probe below ends. With 64
    // slots, the 33rd text passes 64 as the count and doubles the table.
    if (size_t(m_count + 1) * 2 > m_slots.size())
        reserve(std::max<qsizetype>(m_count + 1, qsizetype(m_slots.size())));
    const size_t hash
        = shortBytesHash(text.data(), size_t(text.size()) * sizeof(QChar), textSeed) | usedBit;
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (; m_slots[at].hash != 0; at = (at + 1) & mask) {
        if (m_slots[at].hash == hash && m_slots[at].text == text)
            return false;
    }
    m_slots[at] = Slot {hash, text};
    ++m_count;
    return true;
}

void TextViewSet::rehash(size_t size)
{
    std::vector<Slot> table(size);
    const size_t mask = size - 1;
    // The held texts already differ, so stored hashes place them without comparing or reading any
    // text.
    for (const Slot &slot : m_slots) {
        if (slot.hash == 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].hash != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
}
