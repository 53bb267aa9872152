/*
 * Turns server records, local patches and removals into changes of the stored task list. Records
 * are converted over the latest known task of their id and collected in a map, which is applied
 * where the tasks stand when possible and by a merge of the whole list otherwise. Each kind of
 * change also has a prepare step that does the whole-list work off the GUI thread and hands back a
 * result stamped with the state it was made from. The apply step works out the change again from
 * the present tasks and takes the prepared list only if stamp and change both match, so a stale or
 * null result costs time, not correctness.
 */
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "FixedClock.h"
#include "KelvraTaskRecord.h"
#include "MergedTaskOrder.h"
#include "OffThread.h"
#include "PreparedFold.h"
#include "ServerRecordId.h"
#include "ShanghaiCalendar.h"
#include "TaskIdIndex.h"
#include "TaskProjectLinking.h"

namespace {

// The position of the first copy of each id.
QHash<QString, qsizetype> firstPositions(const QList<TodayTask> &tasks)
{
    QHash<QString, qsizetype> positions;
    positions.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        // A plain insert would keep the last copy. For ids a, b, a this gives a at 0 and b at 1:
        // two entries for three tasks, and that difference in size is how mergedTaskList notices
        // repeated ids.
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
    // Keeps references to the list and the index, so both must outlive this object and stay
    // unchanged while it is used. An index smaller than the list means that some id repeats.
    StoredTasks(const QList<TodayTask> &tasks, const TaskIdIndex &index, bool indexCurrent)
        : m_tasks(tasks)
        , m_index(indexCurrent && index.size() == tasks.size() ? &index : nullptr)
    {
        if (!m_index)
            m_positions = firstPositions(tasks);
    }

    // Gives null for an id that is not stored. The pointer goes into the list itself and holds
    // just as long as that list is not changed.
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
    // The new task is complete before insert runs, which matters because `previous` may point into
    // `changed`, and an insert can move or overwrite what it points at.
    changed.insert(record.id, TodayTask::fromRecord(record, previous, clock));
}

} // namespace

// The completed record goes first, so a follow-up with the same id is converted over it and not
// over the stored task. Its id is not added to `order`, which lists the ids of `records` as they
// came, repeats included.
void TaskCaches::convertRecords(const KelvraTaskRecord *completed,
                                const QList<KelvraTaskRecord> &records,
                                QHash<QString, TodayTask> &changed, QStringList &order) const
{
    const StoredTasks stored(m_remoteTasks, m_remoteById, isCurrent());
    if (completed)
        convertInto(changed, *completed, stored, m_context.clock());
    order.reserve(records.size());
    for (const KelvraTaskRecord &record : records) {
        convertInto(changed, record, stored, m_context.clock());
        order << record.id;
    }
}

// Converts against the tasks held now, even when a prepared result is given: storeMergedTasks
// needs this fresh change to tell whether the prepared one still fits.
void TaskCaches::applyTaskRecords(const QList<KelvraTaskRecord> &records,
                                  const PreparedMerge *prepared)
{
    QHash<QString, TodayTask> changed;
    QStringList order;
    convertRecords(nullptr, records, changed, order);
    storeMergedTasks(changed, order, prepared);
}

void TaskCaches::applyCompletionReply(const KelvraTaskRecord &completed,
                                      const QList<KelvraTaskRecord> &followUps,
                                      const PreparedMerge *prepared)
{
    QHash<QString, TodayTask> changed;
    QStringList order;
    convertRecords(&completed, followUps, changed, order);
    storeMergedTasks(changed, order, prepared);
}

// Not a coroutine itself: the records are converted before this returns, and prepareMerge owns the
// results by value, so the caller's list need not live until the task finishes.
QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::prepareTaskRecords(const QList<KelvraTaskRecord> &records) const
{
    QHash<QString, TodayTask> changed;
    QStringList order;
    convertRecords(nullptr, records, changed, order);
    return prepareMerge(std::move(changed), std::move(order));
}

QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::prepareCompletionReply(const KelvraTaskRecord &completed,
                                   const QList<KelvraTaskRecord> &followUps) const
{
    QHash<QString, TodayTask> changed;
    QStringList order;
    convertRecords(&completed, followUps, changed, order);
    return prepareMerge(std::move(changed), std::move(order));
}

// Ends with null when there is nothing worth preparing; the apply step then does the work itself.
// Both arguments are taken by value because the coroutine can outlive its caller's variables.
QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::prepareMerge(QHash<QString, TodayTask> changed, QStringList order) const
{
    // A change taken where it stands, or a store whose lists are not made for its tasks, has
    // nothing worth the trip. Nothing of the store is read past the await.
    if (changed.isEmpty() || m_store.source() != SessionSource::Account || !isCurrent()
        || inPlaceChange(changed, order))
        co_return std::shared_ptr<const PreparedMerge>();
    auto prepared = std::make_shared<PreparedMerge>();
    prepared->changed = std::move(changed);
    prepared->order = std::move(order);
    // The captured list shares its data with the store's. The first write in the merge detaches
    // it, so the worker changes a copy and the stored tasks stay as they are. The maker can run
    // once: it moves its list out.
    co_return co_await prepareList(
        prepared,
        [prepared, current = m_remoteTasks](const QList<AccountProject> &projects,
                                            const KelvraAccount *account) mutable {
            return mergedTaskList(std::move(current), prepared->changed, prepared->order, projects,
                                  account);
        });
}

QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::prepareList(std::shared_ptr<PreparedMerge> prepared, ListMaker makeTasks) const
{
    // Revision, projects and account are the stamp that takesPrepared compares later. They and the
    // other inputs are copied before the await, so the worker reads no member of the store.
    prepared->revision = m_taskCacheRevision;
    prepared->projects = m_store.remoteProjects();
    prepared->account = m_store.account();
    const QList<AccountProject> catalog = m_store.catalogProjects();
    const QList<KelvraPerson> people = m_store.directoryProfiles();
    // One fixed instant serves the day key, the fold and the home lists. With a running clock,
    // work that crosses midnight could mix two days.
    const FixedClock clock(m_context.clock().now());
    const QLocale locale = currentAppLocale();
    const QList<TodayTask> earlier = earlierFold(ShanghaiCalendar::dayKey(clock.now()), locale);
    // Until it is handed back, `prepared` is the worker's alone.
    co_return co_await OffThread::run([prepared = std::move(prepared),
                                       makeTasks = std::move(makeTasks), catalog, people, clock,
                                       locale, earlier]() mutable {
        // Refers into `prepared`, so `prepared` may be moved away in the closing return and no
        // earlier.
        const std::optional<KelvraAccount> &account = prepared->account;
        prepared->tasks = makeTasks(prepared->projects, account ? &*account : nullptr);
        // What the maker held goes with it, here rather than on the GUI thread.
        makeTasks = nullptr;
        prepared->fold = prepareFold(prepared->tasks, clock.now(), locale, earlier);
        // Needs the fold made just above: it reads that fold's tasks and folder and writes the
        // account's own rows and home lists into it.
        prepareHomeLists(*prepared->fold, account, prepared->projects, catalog, people);
        return std::shared_ptr<const PreparedMerge>(std::move(prepared));
    });
}

// The project lists are compared by shared storage, which costs nothing per project; an equal list
// in other storage is refused and merely leads to the work being done again. Catalog and people
// are not checked here, since rebuildHomeCaches compares the inputs of the home lists itself.
bool TaskCaches::takesPrepared(const PreparedMerge *prepared) const
{
    return prepared && prepared->revision == m_taskCacheRevision
        && prepared->projects.isSharedWith(m_store.remoteProjects())
        && prepared->account == m_store.account();
}

// Works out the change without touching the store, so prepareMerge can use it as a test and
// storeChangedInPlace as the work. No value means that the whole list has to be merged.
std::optional<TaskCaches::InPlaceChange>
TaskCaches::inPlaceChange(const QHash<QString, TodayTask> &changed, const QStringList &order) const
{
    // An index with fewer entries than the list has tasks means a repeated id, for which one
    // position would not be enough.
    if (!isCurrent() || m_remoteById.size() != m_remoteTasks.size())
        return std::nullopt;
    InPlaceChange change;
    QHash<QString, TodayTask> added;
    change.positions.reserve(changed.size());
    change.next.reserve(changed.size());
    for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
        // A task named by its record id takes its project from the task of that id.
        if (isServerRecordId(it.value().project().trimmed()))
            return std::nullopt;
        const qsizetype position = m_remoteById.position(it.key());
        if (position < 0) {
            added.insert(it.key(), it.value());
            continue;
        }
        // `positions` and `next` run in parallel: entry i of one belongs to entry i of the other.
        // The hash gives them in no particular order, so the positions are not sorted.
        change.positions << position;
        change.next << it.value();
    }
    // New ids go after the held ones, in the order the whole merge gives them.
    if (!added.isEmpty())
        change.appended = orderedMergedTasks({}, added, order);
    // Without parents and record ids to follow, each task links as it would in the whole list.
    const TaskProjectLinker linker(m_store.remoteProjects());
    // The linked tasks must come back in the order given, or they would no longer match their
    // positions.
    change.next = linker.linked(std::move(change.next));
    change.appended = linker.linked(std::move(change.appended));
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    for (TodayTask &task : change.next)
        task.applyAccountAvatar(account);
    for (TodayTask &task : change.appended)
        task.applyAccountAvatar(account);
    // Asked last, because the answer has to be about the tasks as they would be stored, with
    // project links and avatar applied.
    if (!canTakeChanges(change.positions, change.next, change.appended))
        return std::nullopt;
    return change;
}

// When this returns false nothing has been changed, and the caller can go on to the full merge.
bool TaskCaches::storeChangedInPlace(const QHash<QString, TodayTask> &changed,
                                     const QStringList &order)
{
    const std::optional<InPlaceChange> change = inPlaceChange(changed, order);
    if (!change)
        return false;
    takeChanges(change->positions, change->next, change->appended);
    return true;
}

// Reads no member, so it can run on the worker as well as on the GUI thread. With a, b, c held and
// b and d changed, the list becomes a, new b, c, d before linking.
QList<TodayTask> TaskCaches::mergedTaskList(QList<TodayTask> current,
                                            const QHash<QString, TodayTask> &changed,
                                            const QStringList &order,
                                            const QList<AccountProject> &projects,
                                            const KelvraAccount *account)
{
    const QHash<QString, qsizetype> positions = firstPositions(current);
    QList<TodayTask> merged;
    if (positions.size() == current.size()) {
        // Every id once: the changed tasks take their places in the list itself.
        merged = std::move(current);
        QHash<QString, TodayTask> added = changed;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            if (const auto position = positions.constFind(it.key()); position != positions.cend()) {
                // Replacing entries moves none of them, so the positions found before the list was
                // moved still hold. What is left in `added` afterwards are the ids the list did
                // not have.
                merged[*position] = it.value();
                added.remove(it.key());
            }
        }
        if (!added.isEmpty())
            merged << orderedMergedTasks({}, added, order);
    } else {
        // Some id repeats, so the list is put together from one task per id: the first held copy,
        // unless the change brings a newer one. Held a1, b, a2 with a changed a3 gives a3 and b in
        // the index.
        QHash<QString, TodayTask> index;
        index.reserve(current.size());
        for (const TodayTask &task : std::as_const(current)) {
            if (!index.contains(task.id()))
                index.insert(task.id(), task);
        }
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            index.insert(it.key(), it.value());
        merged = orderedMergedTasks(current, index, order);
    }
    // Linking waits for the merged list, since a task can take its project from another task,
    // which may itself have just changed or been added.
    merged = tasksLinkedToProjects(std::move(merged), projects);
    for (TodayTask &task : merged)
        task.applyAccountAvatar(account);
    return merged;
}

void TaskCaches::storeMergedTasks(const QHash<QString, TodayTask> &changed,
                                  const QStringList &order, const PreparedMerge *prepared)
{
    StoreChangeBatch batch(m_context);
    if (storeChangedInPlace(changed, order))
        return;
    // The id index shares the list: it goes first, so that nothing is copied (it is made again
    // with the caches).
    m_remoteById.clear();
    // Made beside the GUI thread of the very tasks the store holds and the same change: its
    // list and fold are taken.
    if (takesPrepared(prepared) && prepared->removed.isEmpty() && prepared->changed == changed
        && prepared->order == order) {
        // Offered before tasksDidChange, together with the list it was folded from; a fold of any
        // other list would not fit the tasks stored next.
        offerFold(prepared->fold);
        m_remoteTasks = prepared->tasks;
    } else {
        // The stored list is moved in and assigned back, so that with the index cleared the merge
        // can work on it without a copy of its own.
        m_remoteTasks
            = mergedTaskList(std::move(m_remoteTasks), changed, order, m_store.remoteProjects(),
                             m_store.account() ? &*m_store.account() : nullptr);
    }
    tasksDidChange();
}

// Changes copies and leaves the stored tasks alone. Where an id repeats, its first matching copy
// is the one patched, and the result is keyed by the id the task has after `change`.
QHash<QString, TodayTask>
TaskCaches::patchedTasks(const std::function<bool(const TodayTask &)> &matches,
                         const std::function<void(TodayTask &)> &change) const
{
    QHash<QString, TodayTask> changed;
    for (const TodayTask &task : std::as_const(m_remoteTasks)) {
        if (!matches(task) || changed.contains(task.id()))
            continue;
        TodayTask next = task;
        change(next);
        changed.insert(std::as_const(next).id(), std::move(next));
    }
    return changed;
}

// True means that some task matched, even if `change` left it equal to what it was. A patch brings
// no order from the server, hence the empty one.
bool TaskCaches::patchTasks(const std::function<bool(const TodayTask &)> &matches,
                            const std::function<void(TodayTask &)> &change,
                            const PreparedMerge *prepared)
{
    const QHash<QString, TodayTask> changed = patchedTasks(matches, change);
    if (changed.isEmpty())
        return false;
    storeMergedTasks(changed, {}, prepared);
    return true;
}

// Both functions are called before this returns and are not kept, so they may refer to the
// caller's locals.
QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::preparePatch(const std::function<bool(const TodayTask &)> &matches,
                         const std::function<void(TodayTask &)> &change) const
{
    return prepareMerge(patchedTasks(matches, change), {});
}

// The positions come out ascending, which the walk in prepareRemoval relies on and which lets
// removeTasks compare two results directly.
QList<qsizetype>
TaskCaches::removedPositions(const std::function<bool(const TodayTask &)> &removed) const
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < m_remoteTasks.size(); ++i) {
        if (removed(m_remoteTasks.at(i)))
            positions << i;
    }
    return positions;
}

bool TaskCaches::removeTasks(const std::function<bool(const TodayTask &)> &removed,
                             const PreparedMerge *prepared)
{
    StoreChangeBatch batch(m_context);
    bool any = false;
    const QList<qsizetype> positions = removedPositions(removed);
    if (!positions.isEmpty()) {
        // As in storeMergedTasks, the index gives up its share of the list first, so that removeIf
        // need not copy it.
        m_remoteById.clear();
        // Made beside the GUI thread of the very tasks the store holds, less the same ones.
        if (takesPrepared(prepared) && prepared->changed.isEmpty()
            && prepared->removed == positions) {
            offerFold(prepared->fold);
            m_remoteTasks = prepared->tasks;
        } else {
            m_remoteTasks.removeIf(removed);
        }
        tasksDidChange();
        any = true;
    }
    // The archive call stands on the left so that it runs in every case; after `any ||` it would
    // be skipped whenever a current task had been removed.
    return removeArchivedTasks(removed) || any;
}

QCoro::Task<std::shared_ptr<const TaskCaches::PreparedMerge>>
TaskCaches::prepareRemoval(const std::function<bool(const TodayTask &)> &removed) const
{
    // The predicate is used up here, ahead of the await. The worker gets positions instead, so
    // whatever the predicate refers to need not live that long.
    QList<qsizetype> positions = removedPositions(removed);
    if (positions.isEmpty() || m_store.source() != SessionSource::Account || !isCurrent())
        co_return std::shared_ptr<const PreparedMerge>();
    auto prepared = std::make_shared<PreparedMerge>();
    prepared->removed = std::move(positions);
    co_return co_await prepareList(
        prepared,
        [prepared, current = m_remoteTasks](const QList<AccountProject> &, const KelvraAccount *) {
            QList<TodayTask> left;
            left.reserve(current.size() - prepared->removed.size());
            // `next` points at the first removed position not yet passed. With five tasks and
            // positions 1 and 3 removed, tasks 0, 2 and 4 are kept in a single pass.
            qsizetype next = 0;
            for (qsizetype i = 0; i < current.size(); ++i) {
                if (next < prepared->removed.size() && prepared->removed.at(next) == i)
                    ++next;
                else
                    left << current.at(i);
            }
            return left;
        });
}

// An archive that is not loaded or has no match gives false and marks no change, so listeners are
// not troubled for nothing.
bool TaskCaches::removeArchivedTasks(const std::function<bool(const TodayTask &)> &removed)
{
    if (!m_archiveRemoteTasks || m_archiveRemoteTasks->removeIf(removed) == 0)
        return false;
    m_context.markChanged();
    return true;
}
