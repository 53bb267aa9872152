#pragma once

#include "ProjectMembershipIndex.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>

// The folded tasks of one refresh grouped once for every project list it decorates: the open
// ones by trimmed project text, and all of them by the project they belong to.
class ProjectTaskGroups
{
public:
    ProjectTaskGroups(const QList<TodayTask> &openFolded, const QList<TodayTask> &allFolded);
    // The same answers for tasks that are not folded (no task has children), from the order of
    // their fold's members (TaskFolder::memberOrder without splitting by assignee): the open
    // tasks stand for the open rows' work items, and each task for itself.
    ProjectTaskGroups(const QList<TodayTask> &tasks, const QList<qsizetype> &memberOrder);

    // The open tasks whose trimmed project text is the trimmed name, in list order; the
    // pointers hold while the groups live.
    QList<const TodayTask *> openTasksNamed(const QString &projectName) const;
    // The tasks that belong to the project, themselves or through a work item, in list order.
    QList<const TodayTask *> relatedTasks(const QString &projectId,
                                          const QString &projectName) const;

private:
    QList<TodayTask> m_openFolded;
    QHash<QString, QList<qsizetype>> m_openByName;
    QList<TodayTask> m_allFolded;
    QList<qsizetype> m_order; // empty when the lists are folded rows
    ProjectMembershipIndex m_membership;
};
