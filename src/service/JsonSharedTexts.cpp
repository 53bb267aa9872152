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

QString JsonSharedTexts::text(const JsonNode &string)
{
    if (!string.isString())
        return QString();
    return slotOf(string).text;
}

QStringList JsonSharedTexts::textList(const JsonNode &string)
{
    if (!string.isString())
        return QStringList();
    Slot &slot = slotOf(string);
    if (slot.list.isEmpty())
        slot.list = QStringList {slot.text};
    return slot.list;
}

JsonSharedTexts::Slot &JsonSharedTexts::slotOf(const JsonNode &string)
{
    // Keyed by the bytes alone: what a string Qt held may keep that UTF-8 cannot (an unpaired
    // surrogate, a leading U+FEFF) is never in a string simdjson read, so equal bytes are always
    // the same text.
    const QByteArrayView bytes = string.utf8();
    const size_t hash = shortBytesHash(bytes.data(), size_t(bytes.size()), bytesSeed);
    // Grown before a new slot is taken, so that the slot returned stays where it is.
    if (m_slots.empty() || (m_count + 1) * 2 > qsizetype(m_slots.size()))
        grow();
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (; m_slots[at].used; at = (at + 1) & mask) {
        Slot &slot = m_slots[at];
        if (slot.hash == hash && sameBytes(slot.bytes, bytes))
            return slot;
    }
    Slot &slot = m_slots[at];
    slot.used = true;
    slot.hash = hash;
    slot.bytes = bytes.toByteArray();
    slot.text = string.toString();
    ++m_count;
    return slot;
}

std::optional<QString> JsonSharedTexts::optionalText(const JsonNode &value)
{
    if (!value.isString())
        return std::nullopt;
    return text(value);
}

void JsonSharedTexts::grow()
{
    std::vector<Slot> table(m_slots.empty() ? 64 : m_slots.size() * 2);
    const size_t mask = table.size() - 1;
    for (Slot &slot : m_slots) {
        if (!slot.used)
            continue;
        size_t at = slot.hash & mask;
        while (table[at].used)
            at = (at + 1) & mask;
        table[at] = std::move(slot);
    }
    m_slots = std::move(table);
}
