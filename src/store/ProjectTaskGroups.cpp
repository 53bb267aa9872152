#include "ProjectTaskGroups.h"

#include <QStringView>

namespace {

// The trimmed project text, sharing the task's when nothing was trimmed off.
QString trimmedProject(const TodayTask &task)
{
    const QStringView trimmed = QStringView(task.project).trimmed();
    return trimmed.size() == task.project.size() ? task.project : trimmed.toString();
}

} // namespace

ProjectTaskGroups::ProjectTaskGroups(const QList<TodayTask> &openFolded,
                                     const QList<TodayTask> &allFolded)
    : m_openFolded(openFolded)
    , m_allFolded(allFolded)
    , m_membership(allFolded)
{
    for (qsizetype i = 0; i < m_openFolded.size(); ++i)
        m_openByName[trimmedProject(m_openFolded.at(i))] << i;
}

ProjectTaskGroups::ProjectTaskGroups(const QList<TodayTask> &tasks,
                                     const QList<qsizetype> &memberOrder)
    : m_openFolded(tasks)
    , m_allFolded(tasks)
    , m_order(memberOrder)
    , m_membership(tasks, memberOrder)
{
    // A row that is open has only open members: completed and terminated tasks fold alone.
    for (const qsizetype position : memberOrder) {
        const TodayTask &task = tasks.at(position);
        if (!task.isCompleted() && !task.terminated)
            m_openByName[trimmedProject(task)] << position;
    }
}

QList<const TodayTask *> ProjectTaskGroups::openTasksNamed(const QString &projectName) const
{
    QList<const TodayTask *> named;
    const auto found = m_openByName.constFind(projectName.trimmed());
    if (found == m_openByName.cend())
        return named;
    named.reserve(found->size());
    for (const qsizetype index : *found)
        named << &m_openFolded.at(index);
    return named;
}

QList<const TodayTask *> ProjectTaskGroups::relatedTasks(const QString &projectId,
                                                         const QString &projectName) const
{
    QList<const TodayTask *> related;
    for (const qsizetype index : m_membership.indicesOf(projectId, projectName))
        related << &m_allFolded.at(m_order.isEmpty() ? index : m_order.at(index));
    return related;
}
