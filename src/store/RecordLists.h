#pragma once

#include <QList>

#include <algorithm>

// `record` put where a record of its id stands in `records`, or first when none does.
template<typename Record> void keepById(QList<Record> &records, const Record &record)
{
    const auto held = std::find_if(records.begin(), records.end(),
                                   [&record](const Record &r) { return r.id == record.id; });
    if (held != records.end())
        *held = record;
    else
        records.prepend(record);
}
