#include "ProjectTaskGroups.h"

#include "TrimmedKey.h"

#include <QStringView>

#include <algorithm>

namespace {

// The trimmed project text, sharing the task's when nothing was trimmed off.
QString trimmedProject(const TodayTask &task)
{
    return trimmedShared(task.project(), quickTrimmed(task.project()));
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
    // The tasks are read in list order, where they lie in memory, and each name's put in the
    // fold's order after.
    QList<qsizetype> indexAt(tasks.size(), -1);
    for (qsizetype i = 0; i < memberOrder.size(); ++i)
        indexAt[memberOrder.at(i)] = i;
    for (qsizetype position = 0; position < tasks.size(); ++position) {
        const TodayTask &task = tasks.at(position);
        if (indexAt.at(position) >= 0 && !task.isCompleted() && !task.terminated())
            m_openByName[trimmedProject(task)] << indexAt.at(position);
    }
    for (QList<qsizetype> &named : m_openByName) {
        std::sort(named.begin(), named.end());
        for (qsizetype &index : named)
            index = memberOrder.at(index);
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
