#include "ProjectTaskGroups.h"

#include "TaskProjectLinking.h"

ProjectTaskGroups::ProjectTaskGroups(const QList<TodayTask> &openFolded,
                                     const QList<TodayTask> &allFolded)
    : m_openByName(tasksByProjectName(openFolded))
    , m_allFolded(allFolded)
    , m_membership(allFolded)
{ }

QList<TodayTask> ProjectTaskGroups::openTasksNamed(const QString &projectName) const
{
    return m_openByName.value(projectName.trimmed());
}

QList<TodayTask> ProjectTaskGroups::relatedTasks(const QString &projectId,
                                                 const QString &projectName) const
{
    QList<TodayTask> related;
    for (const qsizetype index : m_membership.indicesOf(projectId, projectName))
        related << m_allFolded.at(index);
    return related;
}
