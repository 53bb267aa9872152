#pragma once

#include <QList>
#include <QStringList>

#include <optional>

// The task items a full sync read and had applied, by position: the hash (and size) of each
// item's bytes, and the hash and id of the record read from it. A later full sync does not read
// again an item that repeats the one at its position; it takes the record's hash from here and
// leaves the record to be read when it is needed. Likewise for the alive ids.
struct KnownTaskItems
{
    QList<size_t> itemHashes;
    QList<size_t> recordHashes;
    // Unique, as a sync's result has them.
    QStringList ids;
    // The same sync's alive ids and their hash as written (TaskSyncResult::aliveIdsHash): a sync
    // whose pages write them alike takes this list.
    std::optional<QStringList> aliveIds;
    std::optional<size_t> aliveIdsHash;
    // The size of each item's bytes, with its hash; empty when not known.
    QList<qint32> itemSizes;
};
