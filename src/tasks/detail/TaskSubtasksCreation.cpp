/*
 * Turns an overlay-only row into a real task and puts the result back in its place.
 * creationRequest() works out the values the service needs, falling back step by step from the
 * draft to the row, the card and the live task. createLocalChild() checks them, marks the row as
 * saving and awaits the service, but leaves the list itself alone. adoptSavedChild() is the
 * separate step that follows with the created task: it moves the entries kept under the temporary
 * id to the new one and replaces the row.
 */
#include "TaskSubtasks.h"

#include "AccountProject.h"
#include "Clock.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

#include <QPointer>

using namespace TaskDetailHelpers;

// Creating the rows that exist only in the overlay, and taking them back under their new ids.

std::optional<TaskSubtasks::CreationRequest>
TaskSubtasks::creationRequest(const QString &id, const TaskDetailDraft &draft) const
{
    CreationRequest request;
    // Only these four stages can create a task. In any other the result is empty, which
    // createLocalChild() reports as a failure.
    if (hub().inStage({Stage::Topic}))
        request.kind = QStringLiteral("选题");
    else if (hub().inStage({Stage::Script}))
        request.kind = QStringLiteral("脚本");
    else if (hub().inStage({Stage::Shoot}))
        request.kind = QStringLiteral("拍摄");
    else if (hub().inStage({Stage::Edit}))
        request.kind = QStringLiteral("剪辑");
    else
        return std::nullopt;
    const TodayTask live = hub().liveTask();
    const std::optional<AccountProject> project = hub().taskProject();
    // The live task's first project id goes before the looked-up project. If neither exists the id
    // stays empty, and createLocalChild() refuses it.
    if (!live.projectIds().isEmpty())
        request.projectId = live.projectIds().first();
    else if (project)
        request.projectId = project->id;
    std::optional<TodayTask> child;
    if (const std::optional<int> row = rowOf(id))
        child = m_state.localChildren.at(*row);

    const ProjectPerson fallback = defaultChildAssignee();
    // The most specific source wins: the draft, the row, the default assignee, the live task, then
    // the project's producer. An empty result is left for createLocalChild() to report.
    if (!draft.assigneeId.isEmpty())
        request.assigneeId = draft.assigneeId;
    else if (child && !child->assigneeIds().isEmpty())
        request.assigneeId = child->assigneeIds().first();
    else if (fallback.id)
        request.assigneeId = *fallback.id;
    else if (!live.assigneeIds().isEmpty())
        request.assigneeId = live.assigneeIds().first();
    else if (project && project->producerId)
        request.assigneeId = *project->producerId;

    // The same idea for the date, from the draft down to the live task. The current time is the
    // last resort, so the request always has a date.
    if (draft.dueAt)
        request.dueAt = *draft.dueAt;
    else if (hub().dueDate().state().childDeadlines.contains(id))
        request.dueAt = hub().dueDate().state().childDeadlines.value(id);
    else if (child && child->dueDate())
        request.dueAt = *child->dueDate();
    else if (hub().dueDate().state().hasDeadline)
        request.dueAt = hub().dueDate().state().cardDeadline;
    else if (live.dueDate())
        request.dueAt = *live.dueDate();
    else
        request.dueAt = m_context.clock().now();
    request.title = draft.title;

    if (live.parentId()) {
        request.parentId = live.parentId()->trimmed();
    } else {
        // Without a parent on the live task, the first other row decides. The loop stops there
        // even if that row has no parent, and later rows are not asked.
        for (const TodayTask &sibling : m_state.localChildren) {
            if (sibling.id() != id) {
                if (sibling.parentId())
                    request.parentId = sibling.parentId()->trimmed();
                break;
            }
        }
    }
    // An id of only spaces was trimmed to empty above and must count as no parent.
    if (request.parentId && request.parentId->isEmpty())
        request.parentId.reset();
    return request;
}

// The arguments are taken by value because the coroutine outlives the call; references could
// dangle after the first suspension.
QCoro::Task<TodayTask> TaskSubtasks::createLocalChild(QString id, TaskDetailDraft draft)
{
    const std::optional<CreationRequest> request = creationRequest(id, draft);
    if (!request)
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "这条还不能添加")));
    if (request->projectId.isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "找不到关联项目")));
    if (request->assigneeId.isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选本任务负责人")));
    // The model can be destroyed while the service is working. The raw self pointer is therefore
    // used after the wait only when alive is still set.
    QPointer<TaskDetailModel> alive(&m_context.hub());
    TaskSubtasks *self = this;
    QPointer<SessionStore> store(&m_context.store());
    // Marked only after the checks above, which throw without having anything to undo. While the
    // mark is set the row can't be toggled or deleted.
    m_state.savingChildIds.insert(id);
    m_context.notify();
    // The mark goes on every exit, also when the creation fails.
    const auto unmark = [alive, self, id] {
        if (alive) {
            self->m_state.savingChildIds.remove(id);
            self->m_context.notify();
        }
    };
    QList<TodayTask> created;
    try {
        if (!store)
            throw StoreFailure::unauthorized();
        created = co_await store->tasks().createTask(
            request->kind, request->projectId, request->assigneeId, request->dueAt,
            {request->title}, draft.scriptUrl, std::nullopt, request->parentId, draft.remark);
    } catch (...) {
        // The failure is passed on to the caller after the mark is cleared; otherwise the row
        // would stay locked.
        unmark();
        throw;
    }
    unmark();
    // A call that succeeds but returns no task counts as a failure, as first() needs an entry.
    if (created.isEmpty())
        throw StoreFailure::unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加未确认")));
    co_return created.first();
}

void TaskSubtasks::moveChildEntries(const QString &oldId, const QString &newId)
{
    TaskSubtasksState &s = m_state;
    const auto move = [&](auto &map) {
        // Does nothing without an old entry, so a value already stored under the new id isn't
        // replaced by a default.
        if (map.contains(oldId))
            map.insert(newId, map.take(oldId));
    };
    move(s.childTitleDrafts);
    move(s.childCompletedOverrides);
    hub().dueDate().moveChild(oldId, newId);
    hub().people().moveChild(oldId, newId);
}

void TaskSubtasks::adoptSavedChild(const QString &oldId, TodayTask created)
{
    TaskSubtasksState &s = m_state;
    const QString newId = created.id();
    // Must come first: the done mark is read under the new id next, and the old entry has been
    // moved away by then.
    moveChildEntries(oldId, newId);
    const bool done = s.childCompletedOverrides.contains(newId)
        ? s.childCompletedOverrides.value(newId)
        : s.childCompletedOverrides.value(oldId, false);
    created.stationCircled() = done;
    // The new id may already have a row, for instance after the list was refreshed. The temporary
    // row is then dropped so the task doesn't appear twice.
    if (const std::optional<int> existing = rowOf(newId)) {
        Q_UNUSED(existing)
        s.localChildren = removeChildren(s.localChildren, oldId);
        // The index is looked up again because the removal can shift it: with the old row at 0 and
        // the new one at 1, the new one is now at 0.
        s.localChildren[*rowOf(newId)].stationCircled() = done;
    } else if (const std::optional<int> row = rowOf(oldId)) {
        s.localChildren[*row] = created;
    } else {
        s.localChildren << created;
    }
    s.savingChildIds.remove(oldId);
    hub().fields().renameChild(oldId, newId);
    m_context.notify();
}

// Takes the first row that has an assignee id, in list order, then the live task's assignee. Only
// when neither has an id does assigneeOrProducer() choose.
ProjectPerson TaskSubtasks::defaultChildAssignee() const
{
    for (const TodayTask &child : m_state.localChildren) {
        if (!firstAssigneeId(child).isEmpty())
            return TaskDetailHelpers::assigneePerson(child);
    }
    const TodayTask live = hub().liveTask();
    if (!firstAssigneeId(live).isEmpty())
        return TaskDetailHelpers::assigneePerson(live);
    return TaskDetailHelpers::assigneeOrProducer(live);
}
