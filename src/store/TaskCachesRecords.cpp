#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

#include "Clock.h"
#include "KelvraTaskRecord.h"
#include "MergedTaskOrder.h"
#include "ServerRecordId.h"
#include "TaskCaches.h"
#include "TaskIdIndex.h"
#include "TaskProjectLinking.h"

namespace {

// The position of the first copy of each id.
QHash<QString, qsizetype> firstPositions(const QList<TodayTask> &tasks)
{
    QHash<QString, qsizetype> positions;
    positions.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (!positions.contains(tasks.at(i).id()))
            positions.insert(tasks.at(i).id(), i);
    }
    return positions;
}

// The stored tasks by id: through the store's id index while it is made for them and holds each
// id once, else through positions worked out here.
class StoredTasks
{
public:
    StoredTasks(const QList<TodayTask> &tasks, const TaskIdIndex &index, bool indexCurrent)
        : m_tasks(tasks)
        , m_index(indexCurrent && index.size() == tasks.size() ? &index : nullptr)
    {
        if (!m_index)
            m_positions = firstPositions(tasks);
    }

    const TodayTask *find(const QString &id) const
    {
        if (m_index) {
            const qsizetype position = m_index->position(id);
            return position < 0 ? nullptr : &m_tasks.at(position);
        }
        const auto position = m_positions.constFind(id);
        return position == m_positions.cend() ? nullptr : &m_tasks.at(*position);
    }

private:
    const QList<TodayTask> &m_tasks;
    const TaskIdIndex *m_index;
    QHash<QString, qsizetype> m_positions;
};

// Converts `record` over the latest value of its id: an earlier record's, else the stored one.
void convertInto(QHash<QString, TodayTask> &changed, const KelvraTaskRecord &record,
                 const StoredTasks &stored, const Clock &clock)
{
    const TodayTask *previous = nullptr;
    if (const auto earlier = changed.constFind(record.id); earlier != changed.cend())
        previous = &*earlier;
    else
        previous = stored.find(record.id);
    changed.insert(record.id, TodayTask::fromRecord(record, previous, clock));
}

} // namespace

void TaskCaches::applyTaskRecords(const QList<KelvraTaskRecord> &records)
{
    const StoredTasks stored(m_remoteTasks, m_remoteById, isCurrent());
    QHash<QString, TodayTask> changed;
    QStringList order;
    order.reserve(records.size());
    for (const KelvraTaskRecord &record : records) {
        convertInto(changed, record, stored, m_context.clock());
        order << record.id;
    }
    storeMergedTasks(changed, order);
}

void TaskCaches::applyCompletionReply(const KelvraTaskRecord &completed,
                                      const QList<KelvraTaskRecord> &followUps)
{
    const StoredTasks stored(m_remoteTasks, m_remoteById, isCurrent());
    QHash<QString, TodayTask> changed;
    convertInto(changed, completed, stored, m_context.clock());
    QStringList order;
    order.reserve(followUps.size());
    for (const KelvraTaskRecord &record : followUps) {
        convertInto(changed, record, stored, m_context.clock());
        order << record.id;
    }
    storeMergedTasks(changed, order);
}

bool TaskCaches::storeChangedInPlace(const QHash<QString, TodayTask> &changed,
                                     const QStringList &order)
{
    if (!isCurrent() || m_remoteById.size() != m_remoteTasks.size())
        return false;
    QList<qsizetype> positions;
    QList<TodayTask> next;
    QHash<QString, TodayTask> added;
    positions.reserve(changed.size());
    next.reserve(changed.size());
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // A task named by its record id takes its project from the task of that id.
        if (isServerRecordId(it.value().project().trimmed()))
            return false;
        const qsizetype position = m_remoteById.position(it.key());
        if (position < 0) {
            added.insert(it.key(), it.value());
            continue;
        }
        positions << position;
        next << it.value();
    }
    // New ids go after the held ones, in the order the whole merge gives them.
    QList<TodayTask> appended
        = added.isEmpty() ? QList<TodayTask>() : orderedMergedTasks({}, added, order);
    // Without parents and record ids to follow, each task links as it would in the whole list.
    const TaskProjectLinker linker(m_store.remoteProjects());
    next = linker.linked(std::move(next));
    appended = linker.linked(std::move(appended));
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    for (TodayTask &task : next)
        task.applyAccountAvatar(account);
    for (TodayTask &task : appended)
        task.applyAccountAvatar(account);
    if (!canTakeChanges(positions, next, appended))
        return false;
    takeChanges(positions, next, appended);
    return true;
}

void TaskCaches::storeMergedTasks(const QHash<QString, TodayTask> &changed,
                                  const QStringList &order)
{
    StoreChangeBatch batch(m_context);
    if (storeChangedInPlace(changed, order))
        return;
    const QHash<QString, qsizetype> positions = firstPositions(m_remoteTasks);
    QList<TodayTask> merged;
    if (positions.size() == m_remoteTasks.size()) {
        // Every id once: the changed tasks take their places in the stored list itself (the id
        // index, which shares it, is made again with the caches).
        m_remoteById.clear();
        merged = std::move(m_remoteTasks);
        QHash<QString, TodayTask> added = changed;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (const auto position = positions.constFind(it.key()); position != positions.cend()) {
                merged[*position] = it.value();
                added.remove(it.key());
            }
        }
        if (!added.isEmpty())
            merged << orderedMergedTasks({}, added, order);
    } else {
        QHash<QString, TodayTask> index;
        index.reserve(m_remoteTasks.size());
        for (const TodayTask &task : std::as_const(m_remoteTasks)) {
            if (!index.contains(task.id()))
                index.insert(task.id(), task);
        }
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            index.insert(it.key(), it.value());
        merged = orderedMergedTasks(m_remoteTasks, index, order);
    }
    merged = tasksLinkedToProjects(std::move(merged), m_store.remoteProjects());
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    for (TodayTask &task : merged)
        task.applyAccountAvatar(account);
    m_remoteTasks = std::move(merged);
    tasksDidChange();
}

bool TaskCaches::patchTasks(const std::function<bool(const TodayTask &)> &matches,
                            const std::function<void(TodayTask &)> &change)
{
    QHash<QString, TodayTask> changed;
    for (const TodayTask &task : std::as_const(m_remoteTasks)) {
        if (!matches(task) || changed.contains(task.id()))
            continue;
        TodayTask next = task;
        change(next);
        changed.insert(std::as_const(next).id(), std::move(next));
    }
    if (changed.isEmpty())
        return false;
    storeMergedTasks(changed, {});
    return true;
}

bool TaskCaches::removeTasks(const std::function<bool(const TodayTask &)> &removed)
{
    StoreChangeBatch batch(m_context);
    bool any = false;
    if (std::any_of(m_remoteTasks.cbegin(), m_remoteTasks.cend(), removed)) {
        m_remoteById.clear();
        m_remoteTasks.removeIf(removed);
        tasksDidChange();
        any = true;
    }
    return removeArchivedTasks(removed) || any;
}

bool TaskCaches::removeArchivedTasks(const std::function<bool(const TodayTask &)> &removed)
{
    if (!m_archiveRemoteTasks || m_archiveRemoteTasks->removeIf(removed) == 0)
        return false;
    m_context.markChanged();
    return true;
}
