#include "TaskSyncResult.h"

bool TaskSyncResult::operator==(const TaskSyncResult &other) const
{
    return tasks == other.tasks && aliveIds == other.aliveIds && cursor == other.cursor
        && screenNotices == other.screenNotices && archive == other.archive;
}

size_t TaskSyncResult::taskHash(qsizetype position) const
{
    return taskHashes.size() == tasks.size() ? taskHashes.at(position) : qHash(tasks.at(position));
}
