#include "SessionRefresh.h"
#include "SessionRefreshApplied.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "SyncMerge.h"

#include "AnswerProjects.h"
#include "DirectoryIndex.h"
#include "KelvraTaskRecord.h"
#include "ProjectTaskGroups.h"
#include "ServerRecordId.h"
#include "SessionDirectory.h"
#include "SharedIdLists.h"
#include "TaskCaches.h"
#include "TaskFolder.h"
#include "TaskProjectLinking.h"
#include "TaskSyncResult.h"
#include "TodayTask.h"

#include <QSet>

#include <algorithm>

std::optional<QList<qsizetype>>
SessionRefresh::changedRecordPositions(const TaskSyncResult &sync) const
{
    const QList<TodayTask> &tasks = m_store.remoteTasks();
    const QList<size_t> &hashes = m_appliedRefresh->recordHashes;
    // With an id twice the held copies are not what these records build over again.
    if (hashes.size() != sync.taskCount() || tasks.size() != sync.taskCount()
        || m_store.taskReads().remoteById().size() != tasks.size())
        return std::nullopt;
    // The known ids stand for the tasks' own when they are the same: a record left unread holds
    // the very text, known without reading the task or the text.
    const KnownTaskItems *known = m_appliedRefresh->knownIdsAreTaskIds
            && m_appliedRefresh->knownItems
            && m_appliedRefresh->knownItems->ids.size() == tasks.size()
        ? m_appliedRefresh->knownItems.get()
        : nullptr;
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const QString &id = sync.recordId(i);
        if (known) {
            const QString &held = known->ids.at(i);
            if ((held.constData() != id.constData() || held.size() != id.size()) && held != id)
                return std::nullopt;
        } else if (tasks.at(i).id() != id) {
            return std::nullopt;
        }
        if (hashes.at(i) != sync.taskHash(i))
            changed << i;
    }
    return changed;
}

namespace {

// What the projects' decoration reads of a task (its fold group without the assignee, the
// project it names, whether it is open and its first assignee) is the same in both.
bool sameForProjects(const TodayTask &a, const TodayTask &b)
{
    return a.foldKey(false) == b.foldKey(false) && a.project() == b.project()
        && a.projectIds() == b.projectIds() && a.isCompleted() == b.isCompleted()
        && a.terminated() == b.terminated() && a.assigneeName() == b.assigneeName()
        && a.assigneeIds() == b.assigneeIds() && a.assigneeAvatarUrl() == b.assigneeAvatarUrl()
        && a.assigneeAvatarColor() == b.assigneeAvatarColor() && a.children() == b.children()
        && a.allChildren() == b.allChildren();
}

} // namespace

qsizetype SessionRefresh::fewChangedLimit(const TaskSyncResult &sync)
{
    // Beyond one task in eight, folding the changed groups one by one costs more than a rebuild.
    return sync.taskCount() / 8;
}

bool SessionRefresh::applyFewChangedRecords(const TaskSyncResult &sync, const AnswerProjects &reply,
                                            const QList<qsizetype> &positions)
{
    if (positions.isEmpty() || positions.size() > fewChangedLimit(sync))
        return false;
    // A task that names another by record id takes its project from that one: a change may
    // reach tasks whose records did not change.
    // Unread records are those of the applied list, which says whether one of them does; the
    // read ones are in `tasks`.
    if (!sync.unreadPositions().isEmpty() && m_appliedRefresh->namesRecordProject)
        return false;
    if (std::any_of(sync.tasks.cbegin(), sync.tasks.cend(), [](const KelvraTaskRecord &record) {
            return record.project && isServerRecordId(*record.project);
        }))
        return false;
    const QList<TodayTask> &tasks = m_store.remoteTasks();
    const Clock &clock = m_context.clock();
    // Each built as a full run builds it: over its previous copy, linked, with the account's
    // avatar and the directory's people.
    QList<TodayTask> next;
    next.reserve(positions.size());
    SharedIdLists idLists;
    for (const qsizetype position : positions)
        TodayTask::fillFromRecord(next.emplaceBack(), sync.task(position), &tasks.at(position),
                                  clock, &idLists);
    if (!reply.unavailable) {
        // Only a run over the projects answer of the applied one gets here.
        if (!m_appliedRefresh->linker)
            m_appliedRefresh->linker = std::make_shared<TaskProjectLinker>(reply.linking());
        next = m_appliedRefresh->linker->linked(std::move(next));
    }
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    for (TodayTask &task : next)
        task.applyAccountAvatar(account);
    if (!m_store.directoryProfiles().isEmpty()) {
        const DirectoryIndex::Index index = DirectoryIndex::build(m_store.directoryProfiles());
        for (TodayTask &task : next)
            DirectoryIndex::fillTask(task, index);
    }
    // The projects are decorated from the tasks: a change they would see rebuilds everything.
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (!sameForProjects(tasks.at(positions.at(i)), next.at(i)))
            return false;
    }
    if (!m_context.areas().taskList().canTakeChanges(positions, next))
        return false;
    StoreChangeBatch batch(m_context);
    const quint64 revision = m_store.taskCacheRevision();
    m_context.areas().taskList().takeChanges(positions, next);
    // Filled from the people above: the metrics reload that applies them again fills nothing.
    if (!m_store.directoryProfiles().isEmpty())
        m_context.areas().directory().keepTasksFilled(revision);
    for (const qsizetype position : positions)
        m_appliedRefresh->recordHashes[position] = sync.taskHash(position);
    // The known items follow: the next sync leaves these unread too.
    const std::shared_ptr<const KnownTaskItems> &known = m_appliedRefresh->knownItems;
    if (known && sync.itemHashes.size() == sync.taskCount()
        && known->itemHashes.size() == sync.taskCount() && known->ids.size() == sync.taskCount()) {
        // Changed in place when nothing else holds them (a sync holds them while it reads).
        std::shared_ptr<KnownTaskItems> items = known.use_count() == 1
            ? std::const_pointer_cast<KnownTaskItems>(known)
            : std::make_shared<KnownTaskItems>(*known);
        // Sizes follow the hashes when both lists have them all.
        const bool sizes = items->itemSizes.size() == sync.taskCount()
            && sync.itemSizes.size() == sync.taskCount();
        if (!sizes)
            items->itemSizes.clear();
        for (const qsizetype position : positions) {
            items->itemHashes[position] = sync.itemHashes.at(position);
            if (sizes)
                items->itemSizes[position] = sync.itemSizes.at(position);
            items->recordHashes[position] = sync.taskHash(position);
            // As a rule the same id: the list, which the sync may share, is left as it is.
            if (items->ids.at(position) != sync.task(position).id)
                items->ids[position] = sync.task(position).id;
        }
        items->aliveIds = sync.aliveIds;
        items->aliveIdsHash = sync.aliveIdsHash;
        m_appliedRefresh->knownItems = std::move(items);
    } else {
        m_appliedRefresh->knownItems.reset();
    }
    m_appliedRefresh->taskRevision = m_store.taskCacheRevision();
    return true;
}
