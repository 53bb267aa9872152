/*
 * Merges tasks that came from server records or from a local edit into the stored list, and drops
 * tasks that match a predicate. Records are first converted over the latest known value of their
 * id and gathered in a hash with one entry per id. storeMergedTasks then tries to change list and
 * caches in place; if that is refused, it rebuilds the list and calls tasksDidChange. The id index
 * shares the list, so steps that edit the list's own storage clear the index first.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStorePrivate.h"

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
        if (!positions.contains(tasks.at(i).id))
            positions.insert(tasks.at(i).id, i);
    }
    return positions;
}

// The stored tasks by id: through the store's id index while it is made for them and holds each
// id once, else through positions worked out here.
class StoredTasks
{
public:
    // Keeps references to the list and the index, so it may be asked only until the list changes;
    // both callers finish converting before they merge. The size test finds repeated ids: tasks a,
    // b, a give two ids for three tasks, and the index is then passed over.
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
    // The new task is built before insert runs, so `previous` may point into `changed` itself.
    // With two records of one id, the second is converted over the result of the first and
    // replaces it.
    changed.insert(record.id, TodayTask::fromRecord(record, previous, clock));
}

} // namespace

void SessionStore::applyTaskRecords(const QList<KelvraTaskRecord> &records)
{
    const StoredTasks stored(d->m_remoteTasks, d->m_remoteById, d->m_caches->isCurrent());
    QHash<QString, TodayTask> changed;
    QStringList order;
    order.reserve(records.size());
    for (const KelvraTaskRecord &record : records) {
        convertInto(changed, record, stored, *d->m_clock);
        order << record.id;
    }
    storeMergedTasks(changed, order);
}

void SessionStore::applyCompletionReply(const KelvraTaskRecord &completed,
                                        const QList<KelvraTaskRecord> &followUps)
{
    const StoredTasks stored(d->m_remoteTasks, d->m_remoteById, d->m_caches->isCurrent());
    QHash<QString, TodayTask> changed;
    // Converted first, so a follow-up with the same id builds on it. Its id stays out of `order`:
    // completed A with follow-ups B and C gives changed {A, B, C} and order [B, C].
    convertInto(changed, completed, stored, *d->m_clock);
    QStringList order;
    order.reserve(followUps.size());
    for (const KelvraTaskRecord &record : followUps) {
        convertInto(changed, record, stored, *d->m_clock);
        order << record.id;
    }
    storeMergedTasks(changed, order);
}

// Answers false before anything in the store is altered, so the caller can take the full path with
// the same `changed`. Gives up on stale caches, on repeated ids in the stored list and on a new
// id, which has no position yet.
bool SessionStore::storeChangedInPlace(const QHash<QString, TodayTask> &changed)
{
    if (!d->m_caches->isCurrent() || d->m_remoteById.size() != d->m_remoteTasks.size())
        return false;
    QList<qsizetype> positions;
    QList<TodayTask> next;
    positions.reserve(changed.size());
    next.reserve(changed.size());
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        const qsizetype position = d->m_remoteById.position(it.key());
        // A task named by its record id takes its project from the task of that id.
        if (position < 0 || isServerRecordId(it.value().project.trimmed()))
            return false;
        // Entry i of `positions` belongs to entry i of `next`, in whatever order the hash yields
        // them.
        positions << position;
        next << it.value();
    }
    // Without parents and record ids to follow, each task links as it would in the whole list.
    next = tasksLinkedToProjects(std::move(next), d->m_remoteProjects);
    const KelvraAccount *account = d->m_account ? &*d->m_account : nullptr;
    for (TodayTask &task : next)
        task.applyAccountAvatar(account);
    if (!d->m_caches->canTakeChanges(positions, next))
        return false;
    ++d->m_taskCacheRevision;
    markChanged();
    d->m_caches->takeChanges(positions, next);
    return true;
}

void SessionStore::storeMergedTasks(const QHash<QString, TodayTask> &changed,
                                    const QStringList &order)
{
    ChangeBatch batch(this);
    if (storeChangedInPlace(changed))
        return;
    const QHash<QString, qsizetype> positions = firstPositions(d->m_remoteTasks);
    QList<TodayTask> merged;
    if (positions.size() == d->m_remoteTasks.size()) {
        // Every id once: the changed tasks take their places in the stored list itself (the id
        // index, which shares it, is made again with the caches).
        d->m_remoteById.clear();
        // Moved out after the index has let go of it: a list that is still shared would be copied
        // whole at the first write below. Until the merged list is put back, the stored one must
        // not be read.
        merged = std::move(d->m_remoteTasks);
        QHash<QString, TodayTask> added = changed;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (const auto position = positions.constFind(it.key()); position != positions.cend()) {
                merged[*position] = it.value();
                added.remove(it.key());
            }
        }
        // Stored [a, b, c] with changed {b, d}: b is replaced at position 1, d is left in `added`
        // and is appended, giving [a, b, c, d].
        if (!added.isEmpty())
            merged << orderedMergedTasks({}, added, order);
    } else {
        QHash<QString, TodayTask> index;
        index.reserve(d->m_remoteTasks.size());
        for (const TodayTask &task : std::as_const(d->m_remoteTasks)) {
            if (!index.contains(task.id))
                index.insert(task.id, task);
        }
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            index.insert(it.key(), it.value());
        merged = orderedMergedTasks(d->m_remoteTasks, index, order);
    }
    merged = tasksLinkedToProjects(std::move(merged), d->m_remoteProjects);
    const KelvraAccount *account = d->m_account ? &*d->m_account : nullptr;
    for (TodayTask &task : merged)
        task.applyAccountAvatar(account);
    d->m_remoteTasks = std::move(merged);
    tasksDidChange();
}

// Works on copies and leaves the stored list alone until the merge. `change` has to keep the id,
// since the merge finds the task's place by it. Of several matching copies of an id, the first is
// used.
bool SessionStore::patchTasks(const std::function<bool(const TodayTask &)> &matches,
                              const std::function<void(TodayTask &)> &change)
{
    QHash<QString, TodayTask> changed;
    for (const TodayTask &task : std::as_const(d->m_remoteTasks)) {
        if (!matches(task) || changed.contains(task.id))
            continue;
        TodayTask next = task;
        change(next);
        changed.insert(next.id, std::move(next));
    }
    if (changed.isEmpty())
        return false;
    storeMergedTasks(changed, {});
    return true;
}

bool SessionStore::removeTasks(const std::function<bool(const TodayTask &)> &removed)
{
    ChangeBatch batch(this);
    bool any = false;
    // Searched first, so that without a match the index is kept and tasksDidChange is not called.
    // `removed` may be asked twice about one task and must answer the same both times.
    if (std::any_of(d->m_remoteTasks.cbegin(), d->m_remoteTasks.cend(), removed)) {
        d->m_remoteById.clear();
        d->m_remoteTasks.removeIf(removed);
        tasksDidChange();
        any = true;
    }
    // The archive call stands on the left so that it runs even when `any` is already true.
    return removeArchivedTasks(removed) || any;
}

bool SessionStore::removeArchivedTasks(const std::function<bool(const TodayTask &)> &removed)
{
    if (!d->m_archiveRemoteTasks || d->m_archiveRemoteTasks->removeIf(removed) == 0)
        return false;
    markChanged();
    return true;
}

// Earlier lists win: catalog, then task choices, then remote projects. The key is the trimmed id,
// or the trimmed name if the id is empty: ids "7" and " 7 " count as one project, and a project
// with neither is skipped.
QList<AccountProject> SessionStore::knownProjects() const
{
    QList<AccountProject> known;
    QSet<QString> keys;
    for (const QList<AccountProject> *list :
         {&d->m_catalogProjects, &d->m_taskProjectChoices, &d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            QString key = project.id.trimmed();
            if (key.isEmpty())
                key = project.name.trimmed();
            if (key.isEmpty() || keys.contains(key))
                continue;
            keys.insert(key);
            known << project;
        }
    }
    return known;
}
