/*
 * Answers questions about cached tasks and people without sending anything: the two archive lists,
 * lookups by id, whether the account may work on a task, and who can be picked. The results are
 * copies or plain values, so they do not follow later changes of the store.
 */
#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "ProjectPerson.h"
#include "StaffPermissions.h"

#include <algorithm>

namespace {

// The sort is stable, so tasks that the order treats as equal keep their relative places and do
// not jump between calls.
QList<TodayTask> archiveOrdered(QList<TodayTask> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), &SessionStore::archiveTaskOrder);
    return tasks;
}

} // namespace

QList<TodayTask> SessionStore::completedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        // A task that is both completed and terminated appears only among the terminated ones, so
        // the two lists never share an entry.
        if (task.isCompleted() && !task.terminated)
            tasks << task;
    }
    return archiveOrdered(tasks);
}

QList<TodayTask> SessionStore::terminatedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        if (task.terminated)
            tasks << task;
    }
    return archiveOrdered(tasks);
}

std::optional<TodayTask> SessionStore::taskInIndex(const QString &id, TaskIndex index) const
{
    const TaskIdIndex &tasks = index == TaskIndex::Remote ? d->m_remoteById : d->m_foldedById;
    if (const TodayTask *found = tasks.find(id))
        return *found;
    return std::nullopt;
}

std::optional<TodayTask> SessionStore::remoteTaskById(const QString &id) const
{
    return taskInIndex(id, TaskIndex::Remote);
}

std::optional<TodayTask> SessionStore::foldedTaskById(const QString &id) const
{
    return taskInIndex(id, TaskIndex::Folded);
}

bool SessionStore::canWorkOnTask(const TodayTask &task) const
{
    // The task's state is checked before the account, so not even a super account can work on a
    // completed, terminated, held or in-review task.
    if (task.isCompleted() || task.terminated || task.dispatchHold || task.isInReview())
        return false;
    if (!d->m_account)
        return false;
    if (d->m_account->isSuper)
        return true;
    if (!d->m_account->permissions.canEditTasks())
        return false;
    const QString key = resolveDirectoryName(d->m_account->openId);
    // Without this stop, an empty key could equal the empty name of an unresolved producer further
    // down and grant access.
    if (key.isEmpty())
        return false;
    // Both sides are compared by resolved directory name, so different ids of one person still
    // match.
    for (const QString &id : task.assigneeIds) {
        if (!id.trimmed().isEmpty() && resolveDirectoryName(id) == key)
            return true;
    }
    // In this phase only an assignee qualifies; the producer route below is closed.
    if (task.phase.contains(QStringLiteral("发布")))
        return false;
    for (const QList<AccountProject> *list : {&d->m_catalogProjects, &d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (task.belongsToProject(project.id, project.name)
                && resolveDirectoryName(project.producerId.value_or(QString())) == key)
                return true;
        }
    }
    return false;
}

QList<ProjectPerson> SessionStore::pickablePeople(const QList<ProjectPerson> &extra) const
{
    // Shared by both loops, so an extra person is checked against the directory people, who are
    // offered first.
    QSet<QString> seen;
    QList<ProjectPerson> people;
    for (const KelvraPerson &person : d->m_directoryPeople)
        appendUniquePeople(person, seen, people);
    for (const ProjectPerson &person : extra) {
        KelvraPerson offered;
        offered.id = person.id;
        offered.name = person.name;
        offered.avatarUrl = person.avatarUrl;
        offered.avatarColor = person.avatarColor;
        appendUniquePeople(offered, seen, people);
    }
    return people;
}
