#include "TaskProjectLinking.h"

#include "AccountProject.h"
#include "ProjectLookup.h"
#include "ProjectNameMatcher.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr int inheritPasses = 4;

void linkTo(TodayTask &task, const AccountProject &project)
{
    task.project = project.name;
    task.projectIds = QStringList {project.id};
}

std::optional<QString> matchedName(const TodayTask &task, const ProjectNameMatcher &matcher)
{
    return matcher.match(task.project, task.projectIds);
}

QString trimmedOrEmpty(const std::optional<QString> &text)
{
    return text ? text->trimmed() : QString();
}

qsizetype knownProjectIdCount(const QStringList &ids,
                              const QHash<QString, const AccountProject *> &idIndex)
{
    return std::count_if(ids.cbegin(), ids.cend(),
                         [&idIndex](const QString &id) { return idIndex.contains(id.trimmed()); });
}

// Each task to the one project its ids or text name; a task naming several known projects keeps
// none of them.
void relinkInPlace(QList<TodayTask> &tasks, const QHash<QString, const AccountProject *> &nameIndex,
                   const QHash<QString, const AccountProject *> &idIndex,
                   const ProjectLookup &lookup)
{
    for (TodayTask &task : tasks) {
        if (const AccountProject *project = lookup.matching(task)) {
            linkTo(task, *project);
            continue;
        }
        const QString text = task.project.trimmed();
        if (knownProjectIdCount(task.projectIds, idIndex) <= 1) {
            const bool namesKnownProject
                = !text.isEmpty() && !isServerRecordId(text) && nameIndex.contains(text);
            if (!namesKnownProject) {
                if (const auto byId = idIndex.constFind(text); byId != idIndex.cend())
                    linkTo(task, **byId);
            }
            continue;
        }
        task.projectIds.clear();
        if (!nameIndex.contains(text))
            task.project = QString();
    }
}

// Tasks without a project of their own take the one of their parent, or of the task their text
// names by record id, over at most four levels; each pass reads the state before it.
void inheritInPlace(QList<TodayTask> &list, const ProjectNameMatcher &matcher)
{
    QHash<QString, qsizetype> byId;
    byId.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        byId.insert(list.at(i).id, i);
    struct Inherited
    {
        qsizetype index;
        QString name;
        std::optional<QStringList> ids;
    };
    for (int pass = 0; pass < inheritPasses; ++pass) {
        QList<Inherited> inherited;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const TodayTask &task = list.at(i);
            if (matchedName(task, matcher))
                continue;
            QList<qsizetype> candidates;
            const QString parent = trimmedOrEmpty(task.parentId);
            if (const auto found = byId.constFind(parent);
                !parent.isEmpty() && found != byId.cend())
                candidates << *found;
            const QString text = task.project.trimmed();
            if (const auto found = byId.constFind(text);
                isServerRecordId(text) && found != byId.cend() && list.at(*found).id != task.id)
                candidates << *found;
            for (const qsizetype candidate : std::as_const(candidates)) {
                if (const auto name = matchedName(list.at(candidate), matcher)) {
                    inherited << Inherited {i, *name,
                                            task.projectIds.isEmpty()
                                                ? std::optional(list.at(candidate).projectIds)
                                                : std::nullopt};
                    break;
                }
            }
        }
        if (inherited.isEmpty())
            break;
        for (const Inherited &change : std::as_const(inherited)) {
            TodayTask &task = list[change.index];
            task.project = change.name;
            if (change.ids)
                task.projectIds = *change.ids;
        }
    }
    for (TodayTask &task : list) {
        if (const auto name = matchedName(task, matcher))
            task.project = *name;
        else if (isServerRecordId(task.project.trimmed()))
            task.project = QString();
    }
}

} // namespace

std::optional<QString> matchedProjectName(const QString &projectText, const QStringList &projectIds,
                                          const QList<AccountProject> &projects)
{
    return ProjectNameMatcher(projects).match(projectText, projectIds);
}

QStringList knownProjectIds(const QStringList &ids,
                            const QHash<QString, const AccountProject *> &idIndex)
{
    QStringList known;
    for (const QString &id : ids) {
        if (idIndex.contains(id.trimmed()))
            known << id;
    }
    return known;
}

QHash<QString, const AccountProject *> projectNameIndex(const QList<AccountProject> &projects)
{
    QHash<QString, const AccountProject *> index;
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        if (!name.isEmpty())
            index.insert(name, &project);
    }
    return index;
}

QHash<QString, const AccountProject *> projectIdIndex(const QList<AccountProject> &projects)
{
    QHash<QString, const AccountProject *> index;
    for (const AccountProject &project : projects) {
        if (!project.id.isEmpty())
            index.insert(project.id, &project);
    }
    return index;
}

QList<TodayTask> tasksLinkedToProjects(QList<TodayTask> tasks,
                                       const QList<AccountProject> &projects)
{
    const QHash<QString, const AccountProject *> nameIndex = projectNameIndex(projects);
    const QHash<QString, const AccountProject *> idIndex = projectIdIndex(projects);
    relinkInPlace(tasks, nameIndex, idIndex, ProjectLookup(projects));
    inheritInPlace(tasks, ProjectNameMatcher(projects));
    for (TodayTask &task : tasks) {
        const auto project = nameIndex.constFind(task.project.trimmed());
        if (project != nameIndex.cend())
            task.applyProjectProducer(**project);
    }
    return tasks;
}

TodayTask TodayTask::applyingProjectProducer(const AccountProject &project) const
{
    TodayTask task = *this;
    task.applyProjectProducer(project);
    return task;
}

void TodayTask::applyProjectProducer(const AccountProject &project)
{
    TodayTask &task = *this;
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
