#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QHash>
#include <QVarLengthArray>

#include <initializer_list>

// The members of an object that a reader asks for, read in one pass over the object instead of
// one search per key. The reader numbers its keys once (`Keys`) and asks by number; a missing
// member reads as undefined. Of repeated names the last counts, as QJsonObject keeps it.
class JsonFields
{
public:
    class Keys
    {
    public:
        Keys(std::initializer_list<const char *> names);
        qsizetype size() const { return m_count; }

    private:
        friend class JsonFields;
        QHash<QByteArray, qsizetype> m_slots;
        qsizetype m_count = 0;
    };

    JsonFields(const JsonNode &object, const Keys &keys);
    const JsonNode &operator[](qsizetype slot) const { return m_values[slot]; }

private:
    // Held inline: a reader's keys are few, and one allocation per object counts.
    QVarLengthArray<JsonNode, 48> m_values;
};
