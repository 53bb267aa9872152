/*
 * Resolves a task to the store's current copy, falling back to the caller's when the store is gone
 * or knows neither id.
 */
#include "HandleFlowContext.h"

#include "SessionStore.h"
#include "TaskReads.h"

TodayTask HandleFlowContext::liveTask(const TodayTask &task) const
{
    if (!store)
        return task;
    if (std::optional<TodayTask> live = store->taskReads().remoteTaskById(task.serverId()))
        return *live;
    if (std::optional<TodayTask> live = store->taskReads().remoteTaskById(task.id()))
        return *live;
    return task;
}
