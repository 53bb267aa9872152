#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QVarLengthArray>

#include <initializer_list>
#include <vector>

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
        // The number of `name`, or -1 for a name not asked for.
        qsizetype slotOf(QByteArrayView name) const;

    private:
        friend class JsonFields;
        // An open-addressed table at most a quarter full, placed by a few bytes of the name: a
        // lookup costs a handful of operations and one comparison, for every member of
        // thousands of records.
        struct Entry
        {
            QByteArray name;
            qsizetype slot = -1;
        };
        static size_t spread(QByteArrayView name);
        std::vector<Entry> m_table;
        size_t m_mask = 0;
        qsizetype m_count = 0;
    };

    JsonFields(const JsonNode &object, const Keys &keys);
    const JsonNode &operator[](qsizetype slot) const { return m_values[slot]; }

private:
    // Held inline: a reader's keys are few, and one allocation per object counts.
    QVarLengthArray<JsonNode, 48> m_values;
};
