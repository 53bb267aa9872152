#include "SyncMerge.h"

#include "Clock.h"
#include "KelvraTaskRecord.h"
#include "ServerRecordId.h"
#include "SharedIdLists.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

namespace SyncMerge {

namespace {

// The alive list names exactly the records' ids, in their order: every record is kept.
bool namesRecordsInOrder(const QStringList &aliveIds, const QList<KelvraTaskRecord> &records)
{
    if (aliveIds.size() != records.size())
        return false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (aliveIds.at(i) != records.at(i).id)
            return false;
    }
    return true;
}

} // namespace

QList<TodayTask> mergeSyncedTasks(const QList<TodayTask> &current,
                                  const QList<KelvraTaskRecord> &records,
                                  const std::optional<QStringList> &aliveIds, bool incremental,
                                  const Clock &clock)
{
    // Positions in `current` (the last copy of an id wins) and the values built from records,
    // so that unchanged tasks are copied once, into the result. An empty store has no earlier
    // copy to look up.
    QHash<QString, qsizetype> position;
    if (!current.isEmpty()) {
        position.reserve(current.size());
        for (qsizetype i = 0; i < current.size(); ++i)
            position.insert(current.at(i).id(), i);
    }
    const auto currentCopy = [&](const QString &id) -> const TodayTask * {
        if (position.isEmpty())
            return nullptr;
        const auto found = position.constFind(id);
        return found == position.cend() ? nullptr : &current.at(*found);
    };
    // A full run whose alive list names its records in order keeps them all without a set.
    const bool keepsAll = !aliveIds || (!incremental && namesRecordsInOrder(*aliveIds, records));
    const std::optional<QSet<QString>> alive = !keepsAll
        ? std::optional<QSet<QString>>(QSet<QString>(aliveIds->cbegin(), aliveIds->cend()))
        : std::nullopt;

    QList<TodayTask> result;
    if (incremental) {
        QHash<QString, TodayTask> fresh;
        fresh.reserve(records.size());
        QStringList order;
        QSet<QString> seen;
        order.reserve(current.size() + records.size());
        seen.reserve(current.size() + records.size());
        for (const TodayTask &task : current) {
            if (!seen.contains(task.id())) {
                seen.insert(task.id());
                order << task.id();
            }
        }
        for (const KelvraTaskRecord &record : records) {
            const auto earlier = fresh.constFind(record.id);
            const TodayTask *previous
                = earlier == fresh.cend() ? currentCopy(record.id) : &*earlier;
            TodayTask next = TodayTask::fromRecord(record, previous, clock);
            fresh.insert(record.id, std::move(next));
            if (!seen.contains(record.id)) {
                seen.insert(record.id);
                order << record.id;
            }
        }
        result.reserve(order.size());
        for (const QString &id : std::as_const(order)) {
            if (alive && !alive->contains(id))
                continue;
            const auto built = fresh.constFind(id);
            if (built != fresh.cend())
                result << *built;
            else if (const TodayTask *kept = currentCopy(id))
                result << *kept;
        }
        return result;
    }
    result.reserve(records.size());
    SharedIdLists idLists;
    for (const KelvraTaskRecord &record : records) {
        if (alive && !alive->contains(record.id))
            continue;
        // Built in place: a task is too large to move around for nothing.
        TodayTask::fillFromRecord(result.emplaceBack(), record, currentCopy(record.id), clock,
                                  &idLists);
    }
    return result;
}

QList<TodayTask> keptAlive(QList<TodayTask> tasks, const QStringList &ids,
                           const std::optional<QStringList> &aliveIds)
{
    Q_ASSERT(tasks.size() == ids.size());
    // An alive list naming exactly the ids, in their order, keeps every task.
    if (!aliveIds || *aliveIds == ids)
        return tasks;
    const QSet<QString> alive(aliveIds->cbegin(), aliveIds->cend());
    QList<TodayTask> kept;
    kept.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (alive.contains(ids.at(i)))
            kept.append(std::move(tasks[i]));
    }
    return kept;
}

bool refreshesInOrder(const QList<TodayTask> &current, const QList<KelvraTaskRecord> &records,
                      const std::optional<QStringList> &aliveIds)
{
    if (current.isEmpty() || current.size() != records.size())
        return false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (current.at(i).id() != records.at(i).id)
            return false;
    }
    // Each record's previous copy must be the task at its own position: no id twice.
    QSet<QString> ids;
    ids.reserve(records.size());
    for (const KelvraTaskRecord &record : records)
        ids.insert(record.id);
    if (ids.size() != records.size())
        return false;
    if (!aliveIds || namesRecordsInOrder(*aliveIds, records))
        return true;
    QSet<QString> alive;
    alive.reserve(aliveIds->size());
    for (const QString &id : *aliveIds)
        alive.insert(id);
    return std::all_of(records.cbegin(), records.cend(), [&alive](const KelvraTaskRecord &record) {
        return alive.contains(record.id);
    });
}

void refreshInPlace(QList<TodayTask> &tasks, const QList<KelvraTaskRecord> &records,
                    const Clock &clock)
{
    SharedIdLists idLists;
    for (qsizetype i = 0; i < records.size(); ++i) {
        TodayTask next;
        TodayTask::fillFromRecord(next, records.at(i), &tasks.at(i), clock, &idLists);
        tasks[i] = std::move(next);
    }
}

void keepEqualCopies(QList<TodayTask> &tasks, const QList<TodayTask> &before)
{
    const qsizetype count = std::min(tasks.size(), before.size());
    for (qsizetype i = 0; i < count; ++i) {
        const TodayTask &was = before.at(i);
        const TodayTask &now = std::as_const(tasks).at(i);
        if (!now.sharesValuesWith(was) && now == was)
            tasks[i] = was;
    }
}

} // namespace SyncMerge
