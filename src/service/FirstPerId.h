#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Keeps the first record of each id, in the order the answer gave them: an answer that repeats an
// id names one record, not two. Records without an id are all kept, since none of them can stand
// for another.
template<typename Record> QList<Record> firstPerId(QList<Record> records)
{
    QSet<QString> seen;
    seen.reserve(records.size());
    records.removeIf([&seen](const Record &record) {
        if (record.id.isEmpty())
            return false;
        const qsizetype before = seen.size();
        seen.insert(record.id);
        return seen.size() == before;
    });
    return records;
}
