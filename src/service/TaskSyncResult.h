#pragma once

#include "KelvraTaskRecord.h"
#include "ScreenNotice.h"

#include <QList>
#include <QStringList>

#include <optional>

// What one task sync gathered over all its pages.
struct TaskSyncResult
{
    QList<KelvraTaskRecord> tasks;
    std::optional<QStringList> aliveIds; // absent when no page listed any
    std::optional<qint64> cursor; // the largest positive cursor; absent when none was given
    QList<ScreenNotice> screenNotices; // the last page's
    std::optional<QList<KelvraTaskRecord>> archive; // the last page's that carried "archiveItems"

    bool operator==(const TaskSyncResult &other) const;
};
