/*
 * Gives each name of a fixed set its place in a hash table, then walks an object once and drops
 * each known member into the array cell of its number. The constructor of Keys and slotOf must
 * hash and probe alike, or stored names are no longer found.
 */
#include "JsonFields.h"

#include <cstring>

JsonFields::Keys::Keys(std::initializer_list<const char *> names)
{
    // A power of two, so that m_mask can replace a remainder: 10 names ask for 40 slots and get
    // 64. The free slots end the probing in slotOf.
    size_t capacity = 16;
    while (capacity < names.size() * 4)
        capacity *= 2;
    m_table.resize(capacity);
    m_mask = capacity - 1;
    for (const char *name : names) {
        const QByteArrayView view(name);
        size_t at = spread(view) & m_mask;
        // A repeated name takes the later number.
        while (m_table[at].slot >= 0 && m_table[at].name != view)
            at = (at + 1) & m_mask;
        m_table[at].name = view.toByteArray();
        // The count grows for a repeated name too: of a, b, a the name a gets 2, and number 0
        // stays undefined.
        m_table[at].slot = m_count++;
    }
}

size_t JsonFields::Keys::spread(QByteArrayView name)
{
    const auto size = size_t(name.size());
    if (size == 0)
        return 0;
    const auto byteAt = [&name](size_t i) { return size_t(uchar(name[qsizetype(i)])); };
    size_t h = size;
    h = h * 31 + byteAt(0);
    h = h * 31 + byteAt(size / 2);
    h = h * 31 + byteAt(size - 1);
    return h ^ (h >> 5);
}

qsizetype JsonFields::Keys::slotOf(QByteArrayView name) const
{
    for (size_t at = spread(name) & m_mask;; at = (at + 1) & m_mask) {
        const Entry &entry = m_table[at];
        if (entry.slot < 0)
            return -1;
        if (entry.name.size() == name.size()
            && (name.isEmpty()
                || std::memcmp(entry.name.constData(), name.data(), size_t(name.size())) == 0))
            return entry.slot;
    }
}

JsonFields::JsonFields(const JsonNode &object, const Keys &keys)
    : m_values(keys.m_count)
{
    for (auto it = object.begin(), end = object.end(); it != end; ++it) {
        if (const qsizetype slot = keys.slotOf(it.key()); slot >= 0)
            m_values[slot] = *it;
    }
}
