#pragma once

#include "AccountProject.h"
#include "TodayTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Ties tasks to the client's projects: a task names its project loosely (a name or a bare
// server record id, and a list of project ids) or only through its parent task.
class TaskProjectLinking
{
public:
    // The tasks in the same number and order, relinked to the projects, with the project
    // names inherited along parents (four levels at most) and the producer copied over.
    static QList<TodayTask> tasksLinkedToProjects(const QList<TodayTask> &tasks,
                                                  const QList<AccountProject> &projects);
    // The name of the known project that a project text or a list of ids names, if one does.
    static std::optional<QString> matchedProjectName(const QString &projectText,
                                                     const QStringList &projectIds,
                                                     const QList<AccountProject> &projects);
};
