/*
 * Puts tasks into the trash and lists what the trash holds. Both deletions work in two steps:
 * takeTask removes the task from the live list or the archive and returns it, then moveToTrash
 * stores that copy with the time and the person. The listing merges the task, organisation and
 * finance trashes into one sequence. Without the trash capability, each route answers as an
 * unknown path.
 */
#include "TrashRoutes.h"

#include "FinanceLedger.h"
#include "LocalCall.h"
#include "LocalService.h"
#include "OrganisationRecords.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>

namespace {

// Takes a live or archived task out of the state; empty when there is none.
QJsonObject takeTask(ServiceState &state, const QString &id, bool completedOnly)
{
    const QJsonObject live = state.task(id);
    if (!live.isEmpty()) {
        // A live task that isn't completed ends the search here, before anything is removed.
        if (completedOnly && !live.value("completed").toBool())
            return {};
        state.removeTask(id);
        return live;
    }
    for (const QJsonObject &archived : state.archivedTasks()) {
        if (archived.value("id").toString() != id)
            continue;
        // The archive also takes terminated tasks, so being archived doesn't count as completed;
        // the flag itself decides.
        if (completedOnly && !archived.value("completed").toBool())
            return {};
        // Returning at once matters, since this call changes the archive the loop is walking
        // through.
        return state.takeArchivedTask(id).value_or(QJsonObject());
    }
    return {};
}

// Expects a task already taken out by takeTask; it doesn't remove the task from anywhere itself.
void moveToTrash(const LocalCall &call, const QJsonObject &task)
{
    ServiceState &state = *call.state;
    state.taskTrash().put(task, state.clock().now().toMSecsSinceEpoch(),
                          state.person(call.memberId));
}

} // namespace

void TrashRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/trash", &TrashRoutes::trash);
    service.addRoute("DELETE", "app/tasks/*/trash", &TrashRoutes::trashTask);
    service.addRoute("POST", "app/tasks/delete-completed", &TrashRoutes::deleteCompleted);
}

LocalReply TrashRoutes::trash(const LocalCall &call)
{
    if (!call.state->trashCapability())
        return unknownPath();
    QList<QJsonObject> entries = call.state->taskTrash().entries();
    entries += call.state->organisation().trashEntries();
    entries += call.state->finance().trashEntries();
    // The latest deletion first, whatever kind of record it was.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const QJsonObject &a, const QJsonObject &b) {
                         return a.value("deletedAt").toInteger() > b.value("deletedAt").toInteger();
                     });
    QJsonArray items;
    for (const QJsonObject &entry : entries)
        items.append(entry);
    return LocalReply::json({{"items", items}});
}

LocalReply TrashRoutes::trashTask(const LocalCall &call)
{
    if (!call.state->trashCapability())
        return unknownPath();
    const QJsonObject task = takeTask(*call.state, call.arguments.at(0), false);
    if (task.isEmpty())
        return LocalReply::error(404, QStringLiteral("任务不存在"));
    moveToTrash(call, task);
    return LocalReply::json({{"ok", true}});
}

LocalReply TrashRoutes::deleteCompleted(const LocalCall &call)
{
    if (!call.state->trashCapability())
        return unknownPath();
    const QJsonValue ids = call.jsonBody().value("taskIds");
    const QJsonArray list = ids.toArray();
    // toArray() turns a non-array into an empty list, which all_of would accept, hence the
    // separate isArray() test. One non-string id rejects the whole request before any task is
    // touched.
    if (!ids.isArray()
        || !std::all_of(list.begin(), list.end(), [](const QJsonValue &v) { return v.isString(); }))
        return LocalReply::error(400, QStringLiteral("任务编号无效"));
    QJsonArray deleted;
    for (const QJsonValue &id : list) {
        const QJsonObject task = takeTask(*call.state, id.toString(), true);
        // Unknown or uncompleted ids are skipped without an error. With ["a", "a", "b"], where "a"
        // is a single completed task and "b" is still open, the second "a" finds nothing and the
        // answer lists just one "a".
        if (task.isEmpty())
            continue;
        moveToTrash(call, task);
        deleted.append(id);
    }
    return LocalReply::json({{"deleted", deleted}});
}
