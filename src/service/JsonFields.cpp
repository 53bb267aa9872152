#include "JsonFields.h"

JsonFields::Keys::Keys(std::initializer_list<const char *> names)
{
    for (const char *name : names)
        m_slots.insert(QByteArray(name), m_count++);
}

JsonFields::JsonFields(const JsonNode &object, const Keys &keys)
    : m_values(keys.m_count)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QByteArrayView name = it.key();
        // Looked up in place: the name is not copied.
        const auto slot = keys.m_slots.constFind(QByteArray::fromRawData(name.data(), name.size()));
        if (slot != keys.m_slots.cend())
            m_values[*slot] = *it;
    }
}
