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
    // The tasks at the given (distinct) positions of the list; the answers are indices into
    // `positions`.
    ProjectMembershipIndex(const QList<TodayTask> &tasks, const QList<qsizetype> &positions);
    // The tasks pointed to, which need not outlive the index.
    explicit ProjectMembershipIndex(const QList<const TodayTask *> &tasks);

    // Positions in the list, ascending, of the tasks that belong to the project.
    QList<qsizetype> indicesOf(const QString &projectId, const QString &projectName) const;

private:
    void addTask(const TodayTask &task, qsizetype index);
    void addKeys(const TodayTask &task, qsizetype index);
    static void add(QHash<QString, QList<qsizetype>> &byKey, const QString &key, qsizetype index);

    // The tasks by the project id they name, and by their project text.
    QHash<QString, QList<qsizetype>> m_byId;
    QHash<QString, QList<qsizetype>> m_byName;
};
