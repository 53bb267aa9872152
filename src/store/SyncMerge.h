#pragma once

#include "TodayTask.h"

#include <QList>
#include <QStringList>

#include <optional>

class Clock;
struct KelvraTaskRecord;

// How a sync answer's task records join the tasks the store holds.
namespace SyncMerge {

// The held tasks updated by the records: a full run keeps only what the answer lists (and, when
// given, what is alive), an incremental one adds and updates.
QList<TodayTask> mergeSyncedTasks(const QList<TodayTask> &current,
                                  const QList<KelvraTaskRecord> &records,
                                  const std::optional<QStringList> &aliveIds, bool incremental,
                                  const Clock &clock);
// A full run whose records are the held tasks, one each and in the same order, all alive:
// each task is then built over its own previous copy where it stands.
bool refreshesInOrder(const QList<TodayTask> &current, const QList<KelvraTaskRecord> &records,
                      const std::optional<QStringList> &aliveIds);
void refreshInPlace(QList<TodayTask> &tasks, const QList<KelvraTaskRecord> &records,
                    const Clock &clock);
// Each task that came out as the one at its position in `before` becomes that very copy again:
// a list whose tasks are shared compares with the one before at once, task by task.
void keepEqualCopies(QList<TodayTask> &tasks, const QList<TodayTask> &before);
// Tasks built from a full run's records without previous copies, in the records' order (`ids`
// are the records' ids): those a full run keeps, as mergeSyncedTasks keeps them.
QList<TodayTask> keptAlive(QList<TodayTask> tasks, const QStringList &ids,
                           const std::optional<QStringList> &aliveIds);

} // namespace SyncMerge
