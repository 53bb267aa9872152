#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The task items a full sync read and had applied, by position: the hash of each item's bytes,
// and the hash and id of the record read from it. A later full sync does not read again an item
// that repeats the one at its position; it takes the record's hash from here and leaves the record
// to be read when it is needed.
struct KnownTaskItems
{
    // The records' review texts depend on it.
    QString locale;
    QList<size_t> itemHashes;
    QList<size_t> recordHashes;
    QStringList ids;
};
