#pragma once

#include "FixedClock.h"
#include "SharedIdLists.h"
#include "TaskRecordSink.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// The tasks of a run over a store that holds none, each built from its record as the sync reads
// it, with no previous copy: what the merge builds from the same records once they are all read,
// without holding the records of every task until then. Built against the time the sync began.
// The sync's thread builds them; whoever takes them does so once the sync is done.
class FirstSyncTasks final : public TaskRecordSink
{
public:
    explicit FirstSyncTasks(const QDateTime &now);

    void take(const QList<KelvraTaskRecord> &records) override;

    // The tasks, in the records' order (`ids` are the records' ids), less those missing from the
    // alive list when one is given: a full run keeps only what is alive. Taken once; the tasks
    // are gone afterwards.
    QList<TodayTask> takeKept(const QStringList &ids, const std::optional<QStringList> &aliveIds);
    bool isTaken() const { return m_taken; }

private:
    FixedClock m_clock;
    SharedIdLists m_idLists;
    QList<TodayTask> m_tasks;
    bool m_taken = false;
};
