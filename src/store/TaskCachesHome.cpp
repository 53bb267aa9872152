#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

#include "Clock.h"
#include "ProjectListMatch.h"
#include "ProjectMembershipIndex.h"

#include <algorithm>

// The home page's lists: its projects, today's rows and the projects' todo counts.

namespace {

// Calls `visit` with each work item of each task.
template<typename Rows, typename Visit> void forEachWorkItem(const Rows &tasks, Visit visit)
{
    for (const TodayTask &task : tasks)
        task.forEachWorkItem(visit);
}

} // namespace

TaskRows TaskCaches::withoutEndedItems(const TaskRows &rows,
                                       const QList<AccountProject> &ended) const
{
    const ProjectListMatch endedMatch(ended);
    const auto inEnded = [&endedMatch](const TodayTask &item) { return endedMatch.matches(item); };
    // The rows are groups of one key each, in key order: a row whose work items are all kept is
    // what a fold of its items gives again, so only the rows that lose items are folded again,
    // and the others stay the fold's rows they are.
    TaskRows result;
    result.setBase(rows.base());
    result.reserve(rows.size());
    bool droppedAny = false;
    bool foldWhole = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TodayTask &row = rows.at(i);
        bool dropped = false;
        row.forEachWorkItem([&](const TodayTask &item) { dropped = dropped || inEnded(item); });
        if (!dropped) {
            if (rows.isBaseRow(i))
                result.appendBaseRow(rows.basePosition(i));
            else
                result.appendRow(row);
            continue;
        }
        droppedAny = true;
        QList<TodayTask> kept;
        row.forEachWorkItem([&](const TodayTask &item) {
            if (!inEnded(item))
                kept << item;
        });
        if (kept.isEmpty())
            continue;
        const QList<TodayTask> folded = foldTasks(kept, true);
        // Items of one row give one row of the same key; anything else is folded whole below.
        if (folded.size() != 1 || folded.constFirst().id() != row.id()) {
            foldWhole = true;
            break;
        }
        result.appendRow(folded.constFirst());
    }
    if (!droppedAny)
        return rows;
    if (!foldWhole)
        return result;
    QList<TodayTask> items;
    for (const TodayTask &row : rows) {
        row.forEachWorkItem([&](const TodayTask &item) {
            if (!inEnded(item))
                items << item;
        });
    }
    return TaskRows(foldTasks(items, true));
}

void TaskCaches::rebuildHomeCaches()
{
    QList<AccountProject> projects = mergedHomeProjects();
    const QList<AccountProject> ended = keepEndedHomeProjects(projects);
    // The directory read once for every task and project below.
    const QHash<QString, QString> canonical = canonicalIds();
    const AccountPersonMatch isAccount(m_store.account(), canonical);
    const bool isSuper = m_store.account() && m_store.account()->isSuper;
    // A super admin is shown every project: the account's own items are not looked for.
    QList<const TodayTask *> mine;
    if (!isSuper) {
        forEachWorkItem(m_remoteTasks, [&](const TodayTask &item) {
            if (isAccountItem(item, isAccount))
                mine << &item;
        });
    }
    m_homeProjectsCache.clear();
    for (AccountProject &project : projects) {
        if (project.isEnded())
            continue;
        const bool shown = isSuper || isAccount(project.producerId, project.producer)
            || std::any_of(mine.cbegin(), mine.cend(), [&project](const TodayTask *item) {
                               return item->belongsToAccountProject(project);
                           });
        if (shown)
            m_homeProjectsCache << std::move(project);
    }
    // Kept until the next rebuild: no room beyond the projects shown.
    m_homeProjectsCache.squeeze();
    TaskRows active = m_ownTasksCache;
    if (!ended.isEmpty())
        active = withoutEndedItems(active, ended);
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    // Today's rows are picked from the own rows, the full fold's rows where those are its.
    TaskRows today;
    today.setBase(active.base());
    for (qsizetype i = 0; i < active.size(); ++i) {
        const TodayTask &task = active.at(i);
        if (!task.isOpen())
            continue;
        if (task.isInReview() ? !(task.awaitsReviewBy(account) || task.isAssignedTo(account))
                              : task.dispatchHold())
            continue;
        if (active.isBaseRow(i))
            today.appendBaseRow(active.basePosition(i));
        else
            today.appendRow(task);
    }
    setTodayRows(std::move(today));
    recomputeDayCaches();
}

QList<AccountProject> TaskCaches::endedHomeProjects()
{
    // Lists that were not changed compare at once: they share their data.
    if (m_endedHomeProjects && m_endedHomeProjects->remote == m_store.remoteProjects()
        && m_endedHomeProjects->catalog == m_store.catalogProjects())
        return m_endedHomeProjects->ended;
    return keepEndedHomeProjects(mergedHomeProjects());
}

QList<AccountProject> TaskCaches::keepEndedHomeProjects(const QList<AccountProject> &merged)
{
    QList<AccountProject> ended;
    for (const AccountProject &project : merged) {
        if (project.isEnded())
            ended << project;
    }
    m_endedHomeProjects
        = EndedProjects {m_store.remoteProjects(), m_store.catalogProjects(), ended};
    return ended;
}

void TaskCaches::takeTodayRows(const QSet<QString> &keys)
{
    const QList<AccountProject> ended = endedHomeProjects();
    const ProjectListMatch endedMatch(ended);
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    // The todo counts go by the work items due by today of today's rows: those of the rows
    // replaced below leave them and those of the new rows join them.
    QList<TodayTask> leaving;
    QList<TodayTask> joining;
    const auto dueItemsOf = [&](const TaskRows &rows, const QString &key, QList<TodayTask> &items) {
        const auto row = std::lower_bound(
            rows.cbegin(), rows.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        if (row == rows.cend() || row->id() != key)
            return;
        row->forEachWorkItem([&](const TodayTask &item) {
            if (item.isOpen()
                && (item.isDueByToday(m_context.clock()) || item.isOverdue(m_context.clock())))
                items << item;
        });
    };
    for (const QString &key : keys)
        dueItemsOf(m_todayTasksCache, key, leaving);
    for (const QString &key : keys) {
        const auto own = std::lower_bound(
            m_ownTasksCache.cbegin(), m_ownTasksCache.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        std::optional<TodayTask> active;
        // When the row is the own row as it is and that is the full fold's: its position there.
        qsizetype activeBase = -1;
        if (own != m_ownTasksCache.cend() && own->id() == key) {
            // The row less its work items of ended projects, folded again as the whole list is.
            QList<TodayTask> kept;
            bool dropped = false;
            own->forEachWorkItem([&](const TodayTask &item) {
                if (endedMatch.matches(item))
                    dropped = true;
                else
                    kept << item;
            });
            if (!dropped) {
                active = *own;
                const qsizetype index = own - m_ownTasksCache.cbegin();
                if (m_ownTasksCache.isBaseRow(index))
                    activeBase = m_ownTasksCache.basePosition(index);
            } else if (!kept.isEmpty()) {
                for (const TodayTask &row : foldTasks(kept, true)) {
                    if (row.id() == key)
                        active = row;
                }
            }
        }
        if (active
            && (!active->isOpen()
                || (active->isInReview()
                        ? !(active->awaitsReviewBy(account) || active->isAssignedTo(account))
                        : std::as_const(*active).dispatchHold())))
            active.reset();
        if (activeBase >= 0 && active)
            putRow(m_todayTasksCache, key, activeBase, std::nullopt, &m_todayEdits);
        else
            putRow(m_todayTasksCache, key, -1, active, &m_todayEdits);
        dueItemsOf(m_todayTasksCache, key, joining);
    }
    if (leaving.isEmpty() && joining.isEmpty())
        return;
    // A later project of the same id decides its count, as in recomputeDayCaches.
    QHash<QString, const AccountProject *> projectById;
    for (const AccountProject &project : std::as_const(m_homeProjectsCache))
        projectById.insert(project.id, &project);
    const ProjectMembershipIndex left(leaving);
    const ProjectMembershipIndex joined(joining);
    for (auto it = projectById.cbegin(); it != projectById.cend(); ++it) {
        const qint64 change = joined.indicesOf(it.key(), (*it)->name).size()
            - left.indicesOf(it.key(), (*it)->name).size();
        if (change != 0)
            m_homeTodoCountCache[it.key()] += change;
    }
}

void TaskCaches::setTodayRows(TaskRows rows)
{
    TaskRows &kept = m_todayTasksCache;
    const qsizetype keptCount = kept.size();
    const qsizetype newCount = rows.size();
    const qsizetype shorter = std::min(keptCount, newCount);
    const auto same = [&](qsizetype keptRow, qsizetype newRow) {
        return kept.isSameRow(keptRow, rows, newRow) || kept.at(keptRow) == rows.at(newRow);
    };
    qsizetype head = 0;
    while (head < shorter && same(head, head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && same(keptCount - 1 - tail, newCount - 1 - tail))
        ++tail;
    if (head + tail < std::max(keptCount, newCount) || m_todayEdits.revision() == 0)
        m_todayEdits.splice(head, keptCount - head - tail, newCount - head - tail);
    kept = std::move(rows);
}

QList<AccountProject> TaskCaches::mergedHomeProjects() const
{
    QHash<QString, const AccountProject *> remoteById;
    remoteById.reserve(m_store.remoteProjects().size());
    for (const AccountProject &project : m_store.remoteProjects())
        remoteById.insert(project.id, &project);
    QSet<QString> seen;
    QList<AccountProject> merged;
    for (const QList<AccountProject> *list :
         {&m_store.catalogProjects(), &m_store.remoteProjects()}) {
        for (const AccountProject &project : *list) {
            if (seen.contains(project.id))
                continue;
            seen.insert(project.id);
            AccountProject entry = project;
            if (const AccountProject *remote = remoteById.value(project.id)) {
                entry.inheritProducer(remote);
                entry.producerId = remote->producerId;
                entry.producer = remote->producer;
                if (!remote->cooperationStatus.trimmed().isEmpty())
                    entry.cooperationStatus = remote->cooperationStatus;
            }
            entry.cooperationStatus = entry.cooperationStatus.trimmed();
            merged << std::move(entry);
        }
    }
    return merged;
}

void TaskCaches::recomputeDayCaches()
{
    QList<const TodayTask *> items;
    items.reserve(m_todayTasksCache.size());
    forEachWorkItem(m_todayTasksCache, [&](const TodayTask &item) {
        if (item.isOpen()
            && (item.isDueByToday(m_context.clock()) || item.isOverdue(m_context.clock())))
            items << &item;
    });
    const ProjectMembershipIndex membership(items);
    QHash<QString, qint64> counts;
    for (const AccountProject &project : std::as_const(m_homeProjectsCache))
        counts.insert(project.id, membership.indicesOf(project.id, project.name).size());
    m_homeTodoCountCache = counts;
}
