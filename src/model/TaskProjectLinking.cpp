#include "TaskProjectLinking.h"

#include "AccountProject.h"
#include "ProjectNameMatcher.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"

#include <QSet>

namespace {

constexpr int inheritPasses = 4;

TodayTask linkedTo(TodayTask task, const AccountProject &project)
{
    task.project = project.name;
    task.projectIds = QStringList {project.id};
    return task;
}

std::optional<QString> matchedName(const TodayTask &task, const ProjectNameMatcher &matcher)
{
    return matcher.match(task.project, task.projectIds);
}

QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

std::optional<QString> matchedProjectName(const QString &projectText, const QStringList &projectIds,
                                          const QList<AccountProject> &projects)
{
    return ProjectNameMatcher(projects).match(projectText, projectIds);
}

QStringList knownProjectIds(const QStringList &ids, const QHash<QString, AccountProject> &idIndex)
{
    QStringList known;
    for (const QString &id : ids) {
        if (idIndex.contains(id.trimmed()))
            known << id;
    }
    return known;
}

QHash<QString, AccountProject> projectNameIndex(const QList<AccountProject> &projects)
{
    QHash<QString, AccountProject> index;
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        if (!name.isEmpty())
            index.insert(name, project);
    }
    return index;
}

QHash<QString, AccountProject> projectIdIndex(const QList<AccountProject> &projects)
{
    QHash<QString, AccountProject> index;
    for (const AccountProject &project : projects) {
        if (!project.id.isEmpty())
            index.insert(project.id, project);
    }
    return index;
}

QList<TodayTask> relinkTasksToProjects(const QList<TodayTask> &tasks,
                                       const QHash<QString, AccountProject> &nameIndex,
                                       const QHash<QString, AccountProject> &idIndex,
                                       const QList<AccountProject> &projects)
{
    QList<TodayTask> result;
    result.reserve(tasks.size());
    for (const TodayTask &task : tasks) {
        if (const auto project = task.matchingProject(projects)) {
            result << linkedTo(task, *project);
            continue;
        }
        const QString text = task.project.trimmed();
        if (knownProjectIds(task.projectIds, idIndex).size() <= 1) {
            if (!text.isEmpty() && !isServerRecordId(text) && nameIndex.contains(text))
                result << task;
            else if (const auto byId = idIndex.constFind(text); byId != idIndex.cend())
                result << linkedTo(task, *byId);
            else
                result << task;
            continue;
        }
        // The task names several known projects: none of them is taken.
        TodayTask unlinked = task;
        unlinked.projectIds.clear();
        if (!nameIndex.contains(text))
            unlinked.project = QString();
        result << unlinked;
    }
    return result;
}

QList<TodayTask> tasksWithInheritedProjectNames(const QList<TodayTask> &tasks,
                                                const QList<AccountProject> &projects)
{
    const ProjectNameMatcher matcher(projects);
    QList<TodayTask> list = tasks;
    for (int pass = 0; pass < inheritPasses; ++pass) {
        QHash<QString, qsizetype> byId;
        for (qsizetype i = 0; i < list.size(); ++i)
            byId.insert(list.at(i).id, i);
        const QList<TodayTask> snapshot = list;
        bool changed = false;
        for (TodayTask &task : list) {
            if (matchedName(task, matcher))
                continue;
            QList<const TodayTask *> candidates;
            const QString parent = trimmedOrEmpty(task.parentId);
            if (!parent.isEmpty() && byId.contains(parent))
                candidates << &snapshot.at(byId.value(parent));
            const QString text = task.project.trimmed();
            if (isServerRecordId(text) && byId.contains(text)
                && snapshot.at(byId.value(text)).id != task.id)
                candidates << &snapshot.at(byId.value(text));
            for (const TodayTask *candidate : std::as_const(candidates)) {
                if (const auto name = matchedName(*candidate, matcher)) {
                    task.project = *name;
                    if (task.projectIds.isEmpty())
                        task.projectIds = candidate->projectIds;
                    changed = true;
                    break;
                }
            }
        }
        if (!changed)
            break;
    }
    for (TodayTask &task : list) {
        if (const auto name = matchedName(task, matcher))
            task.project = *name;
        else if (isServerRecordId(task.project.trimmed()))
            task.project = QString();
    }
    return list;
}

QList<TodayTask> tasksLinkedToProjects(const QList<TodayTask> &tasks,
                                       const QList<AccountProject> &projects)
{
    const QHash<QString, AccountProject> nameIndex = projectNameIndex(projects);
    const QHash<QString, AccountProject> idIndex = projectIdIndex(projects);
    const QList<TodayTask> inherited = tasksWithInheritedProjectNames(
        relinkTasksToProjects(tasks, nameIndex, idIndex, projects), projects);
    QList<TodayTask> result;
    result.reserve(inherited.size());
    for (const TodayTask &task : inherited) {
        const auto project = nameIndex.constFind(task.project.trimmed());
        result << (project == nameIndex.cend() ? task : task.applyingProjectProducer(*project));
    }
    return result;
}

TodayTask TodayTask::applyingProjectProducer(const AccountProject &project) const
{
    TodayTask task = *this;
    task.producerName = project.producer;
    task.producerAvatarUrl = project.producerAvatarUrl;
    task.producerAvatarColor = project.producerAvatarColor;
    task.producerId = project.producerId;

    const QString producer = project.producer.trimmed();
    const QString producerId = trimmedOrEmpty(project.producerId);
    const QString firstAssignee = assigneeIds.isEmpty() ? QString() : assigneeIds.first().trimmed();
    const bool noFirstAssignee = firstAssignee.isEmpty();
    const bool unnamedPublish = noFirstAssignee && phase.contains(QStringLiteral("发布"));
    const bool producerAssigned = !producerId.isEmpty() && producerId == firstAssignee;
    if (assigneeName.trimmed().isEmpty() && !producer.isEmpty()
        && (unnamedPublish || producerAssigned)) {
        task.assigneeName = project.producer;
        if (project.producerAvatarUrl && !project.producerAvatarUrl->isEmpty())
            task.assigneeAvatarUrl = project.producerAvatarUrl;
        if (!project.producerAvatarColor.isEmpty())
            task.assigneeAvatarColor = project.producerAvatarColor;
        if (noFirstAssignee && !producerId.isEmpty())
            task.assigneeIds = QStringList {producerId};
    }
    return task;
}

bool TodayTask::belongsToAccountProject(const AccountProject &project) const
{
    QStringList ids;
    for (const QString &id : projectIds) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            ids << trimmed;
    }
    if (ids.size() == 1)
        return ids.first() == project.id;
    return belongsToProject(project.id, project.name);
}

bool TodayTask::belongsToProjectWithSubtasks(const QString &projectId,
                                             const QString &projectName) const
{
    if (belongsToProject(projectId, projectName))
        return true;
    const QList<TodayTask> &items = children.isEmpty() ? allChildren : children;
    return std::any_of(items.cbegin(), items.cend(), [&](const TodayTask &item) {
        return item.belongsToProject(projectId, projectName);
    });
}

QHash<QString, QList<TodayTask>> tasksByProjectName(const QList<TodayTask> &tasks)
{
    QHash<QString, QList<TodayTask>> groups;
    for (const TodayTask &task : tasks)
        groups[task.project.trimmed()] << task;
    return groups;
}

QList<ProjectPerson> visibleProjectPeople(const QList<ProjectPerson> &people,
                                          const AccountProject &project)
{
    QList<ProjectPerson> visible;
    for (const ProjectPerson &person : people) {
        if (!project.isPersonHidden(person))
            visible << person;
    }
    return visible;
}
