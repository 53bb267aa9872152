/*
 * Runs the termination dialog and ends its target tasks one after another. begin() fixes the list
 * of targets, confirm() starts the coroutine that works through it, and terminatedTargetIds
 * records what is finished so that a second confirm after a failure continues where the first
 * stopped.
 */
#include "TaskTermination.h"

#include "MacReasonPrompt.h"
#include "MacTaskTerminationPrompt.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailModel.h"
#include "TaskOperations.h"
#include "TaskWriteOutcome.h"

QStringList TaskTermination::targets(const TaskDetailModel &model)
{
    QStringList ids = model.terminationTargetIds();
    // Without specific targets the task itself is the one to end.
    if (ids.isEmpty())
        ids = {model.state().task.serverId()};
    // In the publish stage only the first id is kept, so three targets become one.
    if (model.isPublishStage() && ids.size() > 1)
        ids = ids.mid(0, 1);
    return ids;
}

void TaskTermination::begin(TaskDetailModel &model)
{
    TaskDetailState &s = model.editableState();
    // Unsaved edits block the dialog; the hint asks the user to confirm or discard them first.
    if (model.hasUnsavedEdits()) {
        s.childHint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先确认或放弃修改后再终止任务"));
        s.showsBlockingHint = true;
        model.notify();
        return;
    }
    s.terminateHint.reset();
    s.terminationTargets = targets(model);
    // A newly opened dialog starts with no finished targets; only retries within it skip any.
    s.terminatedTargetIds.clear();
    s.isTerminateDialogPresented = true;
    model.notify();
}

void TaskTermination::cancel(TaskDetailModel &model)
{
    model.editableState().isTerminateDialogPresented = false;
    model.notify();
}

void TaskTermination::confirm(TaskDetailModel &model)
{
    run(QPointer<TaskDetailModel>(&model));
}

QCoro::Task<void> TaskTermination::run(QPointer<TaskDetailModel> model)
{
    if (!model)
        co_return;
    const QString reason = model->state().terminateReason.trimmed();
    if (model->state().isWorking || reason.isEmpty())
        co_return;
    // A frozen model is refused only when begin() has left no targets.
    if (model->state().terminationTargets.isEmpty() && model->isEditingFrozen())
        co_return;
    // The prompt limits the reason; a longer one that reached here is refused, not cut.
    if (!MacReasonPrompt::acceptsReason(reason, MacTaskTerminationPrompt::maxLength)) {
        model->editableState().terminateHint
            = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写终止原因，最多40字"));
        model->notify();
        co_return;
    }
    model->beginTerminationWork(reason);
    // A local copy, so the loop doesn't depend on the model's list across the waits.
    QStringList ids = model->state().terminationTargets;
    if (ids.isEmpty())
        ids = targets(*model);
    SessionStore &store = model->store();
    const TaskWriteOutcome::Session session = TaskWriteOutcome::sessionOf(store);
    for (const QString &id : std::as_const(ids)) {
        // Ended in an earlier attempt, so it is not sent again.
        if (model->state().terminatedTargetIds.contains(id))
            continue;
        const std::optional<StoreFailure> failure = co_await TaskWriteOutcome::failureOf(
            session, store.tasks().terminateTask(id, reason));
        // The model may have gone during the wait and must be checked before each use.
        if (!model)
            co_return;
        // Stops at the first failure: if the second of three fails, the first stays recorded and
        // the third isn't tried.
        if (failure) {
            model->showTerminationFailure(*failure);
            co_return;
        }
        model->editableState().terminatedTargetIds.insert(id);
    }
    // Reached only when all targets are done. The state is settled before the close request, since
    // handling it may destroy the model.
    TaskDetailState &s = model->editableState();
    s.isWorking = false;
    s.isTerminateDialogPresented = false;
    model->notify();
    emit model->closeRequested();
}
