#pragma once

#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class KnownSyncPage;

// What one task sync gathered over all its pages.
struct TaskSyncResult
{
    QList<KelvraTaskRecord> tasks;
    // qHash of each record of `tasks`, position by position, worked out by the reader while the
    // record was at hand; empty when it was not (whoever changes a record empties this list).
    QList<size_t> taskHashes;
    std::optional<QStringList> aliveIds; // absent when no page listed any
    std::optional<qint64> cursor; // the largest positive cursor; absent when none was given
    QList<ScreenNotice> screenNotices; // the last page's
    std::optional<QList<KelvraTaskRecord>> archive; // the last page's that carried "archiveItems"
    // A sync of one page: that page and what it gave, for the next sync to compare with.
    std::shared_ptr<const KnownSyncPage> source;

    // The hash of the record at `position`: the reader's when it gave them, else worked out now.
    size_t taskHash(qsizetype position) const;

    // The same content; where it was read from does not count.
    bool operator==(const TaskSyncResult &other) const;
};
