#pragma once

#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>

// The tasks of a list by the project they belong to, themselves or through one of their work
// items (a task's children, else all its children): the same answers as asking each task with
// TodayTask::belongsToProject, without walking the whole list for every project.
class ProjectMembershipIndex
{
public:
    explicit ProjectMembershipIndex(const QList<TodayTask> &tasks);
    // The tasks at the given positions of the list; the answers are indices into `positions`.
    ProjectMembershipIndex(const QList<TodayTask> &tasks, const QList<qsizetype> &positions);

    // Positions in the list, ascending, of the tasks that belong to the project.
    QList<qsizetype> indicesOf(const QString &projectId, const QString &projectName) const;

private:
    void addTask(const TodayTask &task, qsizetype index);
    void addKeys(const TodayTask &task, qsizetype index);
    void add(const QString &key, qsizetype index);

    QHash<QString, QList<qsizetype>> m_byKey;
};
