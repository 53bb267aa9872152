/*
 * Builds tasks batch by batch in take() and hands them over in takeKept(), which filters them
 * against the alive list.
 */
#include "FirstSyncTasks.h"

#include "KelvraTaskRecord.h"
#include "SyncMerge.h"

#include <utility>

FirstSyncTasks::FirstSyncTasks(const QDateTime &now)
    : m_clock(now)
{ }

void FirstSyncTasks::take(const QList<KelvraTaskRecord> &records)
{
    for (const KelvraTaskRecord &record : records)
        TodayTask::fillFromRecord(m_tasks.emplaceBack(), record, nullptr, m_clock, &m_idLists);
}

QList<TodayTask> FirstSyncTasks::takeKept(const QStringList &ids,
                                          const std::optional<QStringList> &aliveIds)
{
    m_taken = true;
    // The exchange leaves m_tasks empty, so a second call has no tasks to give.
    return SyncMerge::keptAlive(std::exchange(m_tasks, {}), ids, aliveIds);
}
