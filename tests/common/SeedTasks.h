#pragma once

#include "AwaitOutcome.h"
#include "LocalService.h"
#include "ServiceRecords.h"
#include "SessionStore.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The service's live tasks become `tasks` (with the children they carry) and, when given, its
// projects become `projects`; the store then reads them with its full refresh. True when that
// refresh succeeded.
inline bool seedTasks(SessionStore &store, LocalService &service, const QList<TodayTask> &tasks,
                      const std::optional<QList<QJsonObject>> &projects = std::nullopt)
{
    replaceServiceTasks(service.state(), tasks);
    if (projects)
        replaceServiceProjects(service.state(), *projects);
    return awaitOutcome(store.requestFullRefresh()).succeeded;
}
