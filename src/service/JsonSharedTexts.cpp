#include "JsonSharedTexts.h"
#include "ShortBytesHash.h"

#include <cstring>

namespace {

constexpr size_t bytesSeed = size_t(0x9E3779B97F4A7C15ULL);

bool sameBytes(const QByteArray &stored, QByteArrayView bytes)
{
    return stored.size() == bytes.size()
        && (bytes.isEmpty()
            || std::memcmp(stored.constData(), bytes.data(), size_t(bytes.size())) == 0);
}

} // namespace

QString JsonSharedTexts::text(const JsonNode &string, Place place)
{
    if (!string.isString())
        return QString();
    if (!shares(place))
        return string.toString();
    return entryOf(string, place).text;
}

QStringList JsonSharedTexts::textList(const JsonNode &string, Place place)
{
    if (!string.isString())
        return QStringList();
    if (!shares(place))
        return QStringList {string.toString()};
    Entry &entry = entryOf(string, place);
    if (entry.list.isEmpty())
        entry.list = QStringList {entry.text};
    return entry.list;
}

JsonSharedTexts::Entry &JsonSharedTexts::entryOf(const JsonNode &string, Place place)
{
    Tally &tally = m_tallies[int(place)];
    if (++tally.read == judgedAfter)
        tally.plain = tally.made > newAllowed;

    // Keyed by the bytes alone: what a string Qt held may keep that UTF-8 cannot (an unpaired
    // surrogate, a leading U+FEFF) is never in a string simdjson read, so equal bytes are always
    // the same text.
    const QByteArrayView bytes = string.utf8();
    const size_t hash = shortBytesHash(bytes.data(), size_t(bytes.size()), bytesSeed);
    // Grown before a new entry is taken, so that the table keeps a free slot.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (; m_slots[at].entry != 0; at = (at + 1) & mask) {
        const Slot &slot = m_slots[at];
        Entry &entry = m_entries[slot.entry - 1];
        if (slot.hash == hash && sameBytes(entry.bytes, bytes))
            return entry;
    }
    ++tally.made;
    Entry &entry = m_entries.emplace_back();
    entry.bytes = bytes.toByteArray();
    entry.text = string.toString();
    m_slots[at] = Slot {hash, quint32(m_entries.size())};
    return entry;
}

std::optional<QString> JsonSharedTexts::optionalText(const JsonNode &value, Place place)
{
    if (!value.isString())
        return std::nullopt;
    return text(value, place);
}

void JsonSharedTexts::grow()
{
    std::vector<Slot> table(m_slots.empty() ? 64 : m_slots.size() * 2);
    const size_t mask = table.size() - 1;
    for (const Slot &slot : m_slots) {
        if (slot.entry == 0)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].entry != 0)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    m_slots = std::move(table);
    // Room for as many entries as the table takes before it grows again: the entries move once
    // for each growth of the table, not at every doubling of their own.
    m_entries.reserve(m_slots.size() / 2);
}
