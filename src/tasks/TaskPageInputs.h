#pragma once

#include "AccountProject.h"
#include "TaskRows.h"
#include "TodayTask.h"

#include <QList>

// What the task centre's rules read of the store, taken at once (the lists are shared, not
// copied).
struct TaskPageInputs
{
    QList<TodayTask> boardTasks;
    TaskRows ownTasks;
    QList<TodayTask> foldedTasks;
    QList<AccountProject> catalogProjects;
    QList<AccountProject> remoteProjects;
    // A signed-in super admin of an account source: the "全部任务" figure shows.
    bool showsAllTasks = false;
    // The archive holds completed or terminated tasks.
    bool hasArchiveTasks = false;

    // Whether both hold the very same lists, unchanged since, and the same flags: rules over
    // the one stand for the other, found without reading a row.
    bool isSharedWith(const TaskPageInputs &other) const
    {
        return boardTasks.isSharedWith(other.boardTasks) && ownTasks.isSharedWith(other.ownTasks)
            && foldedTasks.isSharedWith(other.foldedTasks)
            && catalogProjects.isSharedWith(other.catalogProjects)
            && remoteProjects.isSharedWith(other.remoteProjects)
            && showsAllTasks == other.showsAllTasks && hasArchiveTasks == other.hasArchiveTasks;
    }
};
