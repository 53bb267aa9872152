/*
 * Answers questions about the store's tasks without changing them. The list accessors hand on
 * references from the task caches, while the lookups, the archive lists and the board return
 * copies built at the call. Both archive lists start from archiveTaskList, which narrows the tasks
 * to what the account may see before they are filtered and sorted. The permission check compares
 * people by what the caches resolve for their ids, not by the raw ids.
 */
#include "TaskReads.h"
#include "StoreInternals.h"

#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"

#include "KelvraAccount.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"
#include "StaffPermissions.h"
#include "TaskCaches.h"
#include "TaskIdIndex.h"
#include "TaskProjectLinking.h"

#include <algorithm>

namespace {

// Takes the list by value, so sorting leaves the caller's list alone. The stable sort keeps the
// source order of tasks completed at the same moment, which the comparison treats as equal.
QList<TodayTask> archiveOrdered(QList<TodayTask> tasks)
{
    std::stable_sort(tasks.begin(), tasks.end(), &TaskReads::archiveTaskOrder);
    return tasks;
}

} // namespace

TaskReads::TaskReads(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
{ }

namespace {

// Keeps the list's order and records each taken id in seen. Passing the same set for a second list
// makes the first list win when both hold a task.
QList<TodayTask> tasksMatchingIds(const QList<TodayTask> &tasks, const QSet<QString> &ids,
                                  QSet<QString> &seen)
{
    QList<TodayTask> matching;
    for (const TodayTask &task : tasks) {
        if ((ids.contains(task.serverId()) || ids.contains(task.id()))
            && !seen.contains(task.id())) {
            seen.insert(task.id());
            matching << task;
        }
    }
    return matching;
}

} // namespace

// This and the accessors below return references into the caches; copy the value to keep it past a
// rebuild.
const QList<TodayTask> &TaskReads::foldedTasks() const
{
    return taskList().foldedTasks();
}

const TaskIdIndex &TaskReads::foldedById() const
{
    return taskList().foldedById();
}

const TaskIdIndex &TaskReads::remoteById() const
{
    return taskList().remoteById();
}

const TaskRows &TaskReads::ownTasks() const
{
    return taskList().ownTasks();
}

const TaskRows &TaskReads::browseableTasks() const
{
    return taskList().browseableTasks();
}

const QList<AccountProject> &TaskReads::homeProjects() const
{
    return taskList().homeProjects();
}

const TaskRows &TaskReads::todayTasks() const
{
    return taskList().todayTasks();
}

const ListEdits &TaskReads::todayEdits() const
{
    return taskList().todayEdits();
}

const QHash<QString, qint64> &TaskReads::homeTodoCounts() const
{
    return taskList().homeTodoCounts();
}

// No value means no archive answer was read, which differs from an answer that was empty.
const std::optional<QList<TodayTask>> &TaskReads::archiveRemoteTasks() const
{
    return taskList().archiveTasks();
}

QList<TodayTask> TaskReads::completedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        // A task both completed and terminated goes to the terminated list alone, so the two lists
        // never share a task.
        if (task.isCompleted() && !task.terminated())
            tasks << task;
    }
    return archiveOrdered(tasks);
}

QList<TodayTask> TaskReads::terminatedArchiveTasks() const
{
    QList<TodayTask> tasks;
    for (const TodayTask &task : archiveTaskList()) {
        if (task.terminated())
            tasks << task;
    }
    return archiveOrdered(tasks);
}

std::optional<TodayTask> TaskReads::taskInIndex(const QString &id, TaskIndex index) const
{
    const TaskIdIndex &tasks
        = index == TaskIndex::Remote ? taskList().remoteById() : taskList().foldedById();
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
    // State comes before rights: even a super account cannot work on a completed, terminated, held
    // or reviewed task.
    if (task.isCompleted() || task.terminated() || task.dispatchHold() || task.isInReview())
        return false;
    if (!m_store.account())
        return false;
    if (m_store.account()->isSuper)
        return true;
    if (!m_store.account()->permissions.canEditTasks())
        return false;
    const QString key = taskList().resolveDirectoryName(m_store.account()->openId);
    // Has to stop here: with an empty key, a producer whose id resolved to nothing would match
    // below.
    if (key.isEmpty())
        return false;
    for (const QString &id : task.assigneeIds()) {
        if (!id.trimmed().isEmpty() && taskList().resolveDirectoryName(id) == key)
            return true;
    }
    // What follows tests a producer's right, which does not count in the publish stage; there an
    // ordinary account must be an assignee.
    if (task.stage().names(Stage::Publish))
        return false;
    for (const QList<AccountProject> *list :
         {&m_store.catalogProjects(), &m_store.remoteProjects()}) {
        for (const AccountProject &project : *list) {
            if (task.belongsToProject(project.id, project.name)
                && taskList().resolveDirectoryName(project.producerId.value_or(QString())) == key)
                return true;
        }
    }
    return false;
}

QList<ProjectPerson> TaskReads::pickablePeople(const QList<ProjectPerson> &extra) const
{
    QSet<QString> seen;
    QList<ProjectPerson> people;
    for (const KelvraPerson &person : m_store.directoryPeople())
        SessionStore::appendUniquePeople(person, seen, people);
    for (const ProjectPerson &person : extra) {
        KelvraPerson offered;
        offered.id = person.id;
        offered.name = person.name;
        offered.avatarUrl = person.avatarUrl;
        offered.avatarColor = person.avatarColor;
        SessionStore::appendUniquePeople(offered, seen, people);
    }
    return people;
}

std::optional<TodayTask> TaskReads::foldedTask(const QStringList &matchingIds) const
{
    const QSet<QString> ids(matchingIds.cbegin(), matchingIds.cend());
    QSet<QString> seen;
    QList<TodayTask> matching = tasksMatchingIds(m_store.remoteTasks(), ids, seen);
    // The same seen set is passed on, so a task in both lists is folded once, in its remote
    // version.
    matching += tasksMatchingIds(archiveTaskList(), ids, seen);
    const QList<TodayTask> folded = taskList().foldTasks(matching, false);
    if (folded.isEmpty())
        return std::nullopt;
    return folded.first();
}

QList<TodayTask> TaskReads::boardTasks() const
{
    return boardOf(taskList().browseableTasks());
}

QList<TodayTask> TaskReads::boardOf(const TaskRows &browseable)
{
    QList<TodayTask> board;
    for (const TodayTask &task : browseable) {
        if (!task.isOpen())
            continue;
        if (task.dispatchHold() && !task.isInReview())
            continue;
        board << task;
    }
    return board;
}

QList<TodayTask> TaskReads::archiveTaskList() const
{
    // An archive answer that is empty is still used as it stands; the remote tasks serve only
    // while there is no answer.
    const QList<TodayTask> &source
        = taskList().archiveTasks() ? *taskList().archiveTasks() : m_store.remoteTasks();
    if (m_store.account() && m_store.account()->isSuper)
        return source;
    if (!m_store.account())
        return {};
    return taskList().ownOrOfProducedProjects(source);
}

bool TaskReads::archiveTaskOrder(const TodayTask &a, const TodayTask &b)
{
    // With two dates the later goes first and equal times tie; with one, the dated task goes
    // first. With none, ids compare as text, so "9" comes before "10".
    if (a.completedAt() && b.completedAt())
        return *a.completedAt() > *b.completedAt();
    if (a.completedAt() || b.completedAt())
        return a.completedAt().has_value();
    return a.id() > b.id();
}

QString TaskReads::resolvedProjectName(const TodayTask &task) const
{
    return resolvedProjectName(task, m_store.remoteTasks(), knownProjects());
}

QList<AccountProject> TaskReads::knownProjects() const
{
    return m_context.areas().projects().knownProjects();
}

QString TaskReads::resolvedProjectName(const TodayTask &task, const QList<TodayTask> &tasks,
                                       const QList<AccountProject> &known)
{
    // Hops 0 to 3 test the first to the fourth ancestor; a name on a fifth is not reached.
    constexpr int maximumHops = 4;
    if (const auto name = matchedProjectName(task.project(), task.projectIds(), known))
        return *name;
    QSet<QString> followed;
    const TodayTask *current = &task;
    for (int hop = 0; hop < maximumHops; ++hop) {
        QString reference = current->parentId().value_or(QString()).trimmed();
        // Without a parent, a project text that is a record id is followed as a reference to
        // another task; other text ends the walk.
        if (reference.isEmpty()) {
            const QString project = current->project().trimmed();
            if (!isServerRecordId(project))
                break;
            reference = project;
        }
        // Ends cycles early: with A under B and B under A, the walk tries B, then A, then finds B
        // already followed.
        if (followed.contains(reference) || tasks.isEmpty())
            break;
        followed.insert(reference);
        const auto next
            = std::find_if(tasks.cbegin(), tasks.cend(), [&](const TodayTask &candidate) {
                  return candidate.id() == reference || candidate.recordId() == reference;
              });
        if (next == tasks.cend())
            break;
        if (const auto name = matchedProjectName(next->project(), next->projectIds(), known))
            return *name;
        current = &*next;
    }
    // Falls back to the starting task's own text, not the last ancestor's, and does not show a
    // bare record id.
    const QString own = task.project().trimmed();
    if (!own.isEmpty() && !isServerRecordId(own))
        return own;
    return QStringLiteral("无");
}

const TaskCaches &TaskReads::taskList() const
{
    return m_context.areas().taskList();
}
