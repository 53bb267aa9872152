#include "TaskReads.h"

#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "KelvraAccount.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"
#include "StaffPermissions.h"
#include "TaskCaches.h"
#include "TaskIdIndex.h"
#include "TaskProjectLinking.h"

#include <algorithm>

namespace {

QList<TodayTask> archiveOrdered(QList<TodayTask> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), &TaskReads::archiveTaskOrder);
    return tasks;
}

} // namespace

TaskReads::TaskReads(const SessionStore &store)
    : m_store(store)
{ }

const QList<TodayTask> &TaskReads::foldedTasks() const
{
    return m_store.d->m_foldedTasks;
}

const TaskIdIndex &TaskReads::foldedById() const
{
    return m_store.d->m_foldedById;
}

const TaskIdIndex &TaskReads::remoteById() const
{
    return m_store.d->m_remoteById;
}

const TaskRows &TaskReads::ownTasks() const
{
    return m_store.d->m_ownTasksCache;
}

const TaskRows &TaskReads::browseableTasks() const
{
    return m_store.d->m_browseableCache;
}

const QList<AccountProject> &TaskReads::homeProjects() const
{
    return m_store.d->m_homeProjectsCache;
}

const TaskRows &TaskReads::todayTasks() const
{
    return m_store.d->m_todayTasksCache;
}

const ListEdits &TaskReads::todayEdits() const
{
    return m_store.d->m_caches->todayEdits();
}

const QHash<QString, qint64> &TaskReads::homeTodoCounts() const
{
    return m_store.d->m_homeTodoCountCache;
}

const std::optional<QList<TodayTask>> &TaskReads::archiveRemoteTasks() const
{
    return m_store.d->m_archiveRemoteTasks;
}

QList<TodayTask> TaskReads::completedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        if (task.isCompleted() && !task.terminated)
            tasks << task;
    }
    return archiveOrdered(tasks);
}

QList<TodayTask> TaskReads::terminatedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        if (task.terminated)
            tasks << task;
    }
    return archiveOrdered(tasks);
}

std::optional<TodayTask> TaskReads::taskInIndex(const QString &id, TaskIndex index) const
{
    const TaskIdIndex &tasks
        = index == TaskIndex::Remote ? m_store.d->m_remoteById : m_store.d->m_foldedById;
    if (const TodayTask *found = tasks.find(id))
        return *found;
    return std::nullopt;
}

std::optional<TodayTask> TaskReads::remoteTaskById(const QString &id) const
{
    return taskInIndex(id, TaskIndex::Remote);
}

std::optional<TodayTask> TaskReads::foldedTaskById(const QString &id) const
{
    return taskInIndex(id, TaskIndex::Folded);
}

bool TaskReads::canWorkOnTask(const TodayTask &task) const
{
    if (task.isCompleted() || task.terminated || task.dispatchHold || task.isInReview())
        return false;
    if (!m_store.d->m_account)
        return false;
    if (m_store.d->m_account->isSuper)
        return true;
    if (!m_store.d->m_account->permissions.canEditTasks())
        return false;
    const QString key = m_store.resolveDirectoryName(m_store.d->m_account->openId);
    if (key.isEmpty())
        return false;
    for (const QString &id : task.assigneeIds) {
        if (!id.trimmed().isEmpty() && m_store.resolveDirectoryName(id) == key)
            return true;
    }
    if (task.phase.contains(QStringLiteral("发布")))
        return false;
    for (const QList<AccountProject> *list :
         {&m_store.d->m_catalogProjects, &m_store.d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (task.belongsToProject(project.id, project.name)
                && m_store.resolveDirectoryName(project.producerId.value_or(QString())) == key)
                return true;
        }
    }
    return false;
}

QList<ProjectPerson> TaskReads::pickablePeople(const QList<ProjectPerson> &extra) const
{
    QSet<QString> seen;
    QList<ProjectPerson> people;
    for (const KelvraPerson &person : m_store.d->m_directoryPeople)
        m_store.appendUniquePeople(person, seen, people);
    for (const ProjectPerson &person : extra) {
        KelvraPerson offered;
        offered.id = person.id;
        offered.name = person.name;
        offered.avatarUrl = person.avatarUrl;
        offered.avatarColor = person.avatarColor;
        m_store.appendUniquePeople(offered, seen, people);
    }
    return people;
}

std::optional<TodayTask> TaskReads::foldedTask(const QStringList &matchingIds) const
{
    const QSet<QString> ids(matchingIds.cbegin(), matchingIds.cend());
    QSet<QString> seen;
    QList<TodayTask> matching = m_store.tasksMatchingIds(m_store.d->m_remoteTasks, ids, seen);
    matching += m_store.tasksMatchingIds(archiveTaskList(), ids, seen);
    const QList<TodayTask> folded = m_store.foldTasks(matching, false);
    if (folded.isEmpty())
        return std::nullopt;
    return folded.first();
}

QList<TodayTask> TaskReads::boardTasks() const
{
    QList<TodayTask> board;
    for (const TodayTask &task : m_store.d->m_browseableCache) {
        if (!task.isOpen())
            continue;
        if (task.dispatchHold && !task.isInReview())
            continue;
        board << task;
    }
    return board;
}

QList<TodayTask> TaskReads::archiveTaskList() const
{
    const QList<TodayTask> &source = m_store.d->m_archiveRemoteTasks
        ? *m_store.d->m_archiveRemoteTasks
        : m_store.d->m_remoteTasks;
    if (m_store.d->m_account && m_store.d->m_account->isSuper)
        return source;
    QList<TodayTask> list;
    if (!m_store.d->m_account)
        return list;
    for (const TodayTask &task : source) {
        if (m_store.isOwnTask(task) || m_store.isTaskOfProducedProject(task))
            list << task;
    }
    return list;
}

bool TaskReads::archiveTaskOrder(const TodayTask &a, const TodayTask &b)
{
    if (a.completedAt && b.completedAt)
        return *a.completedAt > *b.completedAt;
    if (a.completedAt || b.completedAt)
        return a.completedAt.has_value();
    return a.id > b.id;
}

QString TaskReads::resolvedProjectName(const TodayTask &task) const
{
    constexpr int maximumHops = 4;
    const QList<AccountProject> known = m_store.knownProjects();
    if (const auto name = matchedProjectName(task.project, task.projectIds, known))
        return *name;
    QSet<QString> followed;
    const TodayTask *current = &task;
    for (int hop = 0; hop < maximumHops; ++hop) {
        QString reference = current->parentId.value_or(QString()).trimmed();
        if (reference.isEmpty()) {
            const QString project = current->project.trimmed();
            if (!isServerRecordId(project))
                break;
            reference = project;
        }
        if (followed.contains(reference) || m_store.d->m_remoteTasks.isEmpty())
            break;
        followed.insert(reference);
        const auto next
            = std::find_if(m_store.d->m_remoteTasks.cbegin(), m_store.d->m_remoteTasks.cend(),
                           [&](const TodayTask &candidate) {
                               return candidate.id == reference || candidate.recordId == reference;
                           });
        if (next == m_store.d->m_remoteTasks.cend())
            break;
        if (const auto name = matchedProjectName(next->project, next->projectIds, known))
            return *name;
        current = &*next;
    }
    const QString own = task.project.trimmed();
    if (!own.isEmpty() && !isServerRecordId(own))
        return own;
    return QStringLiteral("无");
}
