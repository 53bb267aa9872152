#include "JsonFields.h"

JsonFields::Keys::Keys(std::initializer_list<const char *> names)
{
    for (const char *name : names)
        m_slots.insert(QString::fromLatin1(name), m_count++);
}

JsonFields::JsonFields(const QJsonObject &object, const Keys &keys)
    : m_values(keys.m_count, QJsonValue(QJsonValue::Undefined))
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const auto slot = keys.m_slots.constFind(it.key());
        if (slot != keys.m_slots.cend())
            m_values[*slot] = it.value();
    }
}
