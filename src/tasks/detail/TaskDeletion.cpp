/*
 * Terminates or restores tasks, sending one service call after another and closing the overlay
 * once all have succeeded. Progress and hints live in m_state and reach the view through notify(),
 * while the stage actions' working flag keeps a second run from starting. Termination fixes its
 * targets when the dialog opens and records each success, so a retry carries on with the rest. The
 * model may go during a wait, so a QPointer to it is checked before members are used again.
 */
#include "TaskDeletion.h"

#include "MacReasonPrompt.h"
#include "MacTaskTerminationPrompt.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskCancelled.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"
#include "TaskWriteOutcome.h"

#include <QPointer>

using namespace TaskDetailHelpers;

TaskDeletion::TaskDeletion(const TaskDetailContext &context)
    : m_context(context)
{ }

bool TaskDeletion::showsTerminateButton() const
{
    const TaskDetailModel &hub = m_context.hub();
    const TodayTask live = hub.liveTask();
    // Requires allowsRestore to be off, while the restore button requires it on, so the two are
    // not shown together.
    return m_context.store().permissions().canEditPublish() && !hub.state().allowsRestore
        && !live.isCompleted() && !live.terminated() && !hub.stageActions().state().didFinishFlow
        && hub.canActOnTask();
}

bool TaskDeletion::showsRestoreButton() const
{
    return m_context.hub().state().allowsRestore
        && m_context.store().permissions().canManageTasks();
}

QStringList TaskDeletion::targetIds() const
{
    const TaskDetailModel &hub = m_context.hub();
    const QList<TodayTask> &children = hub.subtasks().state().localChildren;
    // Local children stand in for the task itself; the live task is a target only when there are
    // none.
    const QList<TodayTask> targets
        = children.isEmpty() ? QList<TodayTask> {hub.liveTask()} : children;
    QStringList ids;
    for (const TodayTask &target : targets) {
        const QString id = targetServerId(target);
        // Children with ids 7, a placeholder, 7 and 9 give 7 and 9.
        if (id.isEmpty() || isPlaceholderId(id) || ids.contains(id))
            continue;
        ids << id;
    }
    // Nothing of the service's left: the task the overlay was opened with, as it is, so that a
    // restore or termination is sent and answered rather than closing as if done.
    if (ids.isEmpty())
        ids << hub.state().task.serverId();
    return ids;
}

QStringList TaskDeletion::terminationTargets() const
{
    const TaskDetailModel &hub = m_context.hub();
    QStringList ids = targetIds();
    // At the publish stage only the first target is ended: 7 and 9 become 7.
    if (hub.inStage({Stage::Publish}) && ids.size() > 1)
        ids = ids.mid(0, 1);
    return ids;
}

void TaskDeletion::beginTermination()
{
    TaskDetailModel &hub = m_context.hub();
    if (hub.hasUnsavedEdits()) {
        m_context.hub().subtasks().setChildHint(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先确认或放弃修改后再终止任务")));
        hub.stageActions().setBlockingHint(true);
        m_context.notify();
        return;
    }
    m_state.terminateHint.reset();
    // Fixed before the dialog shows, so a later change to the children does not alter what is
    // being confirmed.
    m_state.terminationTargets = terminationTargets();
    m_state.terminatedTargetIds.clear();
    m_state.isTerminateDialogPresented = true;
    m_context.notify();
}

void TaskDeletion::cancelTermination()
{
    // Only the dialog goes; the typed reason stays in the state for the next opening.
    m_state.isTerminateDialogPresented = false;
    m_context.notify();
}

void TaskDeletion::setTerminateReason(const QString &reason)
{
    m_state.terminateReason = reason;
    m_context.notify();
}

void TaskDeletion::confirmTermination()
{
    // A QCoro task starts at once and runs on when its result is dropped.
    terminate();
}

QCoro::Task<void> TaskDeletion::terminate()
{
    QPointer<TaskDetailModel> hub(&m_context.hub());
    // After a wait, `self` may be used only once `hub` is known to be alive.
    TaskDeletion *self = this;
    const QString reason = m_state.terminateReason.trimmed();
    if (hub->stageActions().state().isWorking || reason.isEmpty())
        co_return;
    // Targets fixed by the dialog let the run go on even when editing is frozen; without them it
    // stops here.
    if (m_state.terminationTargets.isEmpty() && hub->isEditingFrozen())
        co_return;
    // The prompt limits the reason; a longer one that reached here is refused, not cut.
    if (!MacReasonPrompt::acceptsReason(reason, MacTaskTerminationPrompt::maxLength)) {
        m_state.terminateHint
            = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写终止原因，最多40字"));
        m_context.notify();
        co_return;
    }
    beginTerminationWork(reason);
    // A local copy, so the loop does not depend on the state's list during the waits.
    QStringList ids = m_state.terminationTargets;
    if (ids.isEmpty())
        ids = terminationTargets();
    SessionStore &store = m_context.store();
    const TaskWriteOutcome::Session session = TaskWriteOutcome::sessionOf(store);
    for (const QString &id : std::as_const(ids)) {
        // If 7 succeeded and 9 failed, confirming again skips 7 and sends 9.
        if (self->m_state.terminatedTargetIds.contains(id))
            continue;
        const std::optional<StoreFailure> failure = co_await TaskWriteOutcome::failureOf(
            session, store.tasks().terminateTask(id, reason));
        if (!hub)
            co_return;
        if (failure) {
            self->showTerminationFailure(*failure);
            co_return;
        }
        // Recorded only after success, so a failed id is sent again on a retry.
        self->m_state.terminatedTargetIds.insert(id);
    }
    hub->stageActions().setWorking(false);
    self->m_state.isTerminateDialogPresented = false;
    self->m_context.notify();
    // Closing comes last, after the flags are settled and the view is told.
    self->m_context.requestClose();
}

void TaskDeletion::beginTerminationWork(const QString &reason)
{
    m_context.hub().stageActions().setWorking(true);
    m_state.terminateReason = reason;
    m_state.terminateHint.reset();
    m_context.notify();
}

void TaskDeletion::showTerminationFailure(const StoreFailure &error)
{
    m_context.hub().stageActions().setWorking(false);
    // The dialog flag is left on, so the user can confirm again with the stored reason.
    m_state.terminateHint
        = error.line(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止失败，理由已保留，请重试")));
    m_context.notify();
}

void TaskDeletion::showRestoreFailure(const StoreFailure &error)
{
    m_context.hub().stageActions().setWorking(false);
    // hintText() looks at this hint first and without the blocking flag, so it needs no other
    // switch.
    m_state.restoreHint
        = error.line(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有恢复到现行任务")));
    m_context.notify();
}

void TaskDeletion::askRestore()
{
    if (m_context.hub().stageActions().state().isWorking)
        return;
    m_state.isRestoreConfirmPresented = true;
    m_context.notify();
}

void TaskDeletion::cancelRestore()
{
    m_state.isRestoreConfirmPresented = false;
    m_context.notify();
}

QCoro::Task<void> TaskDeletion::restore()
{
    QPointer<TaskDetailModel> hub(&m_context.hub());
    QPointer<SessionStore> store(&m_context.store());
    TaskDeletion *self = this;
    if (hub->stageActions().state().isWorking)
        co_return;
    m_state.isRestoreConfirmPresented = false;
    hub->stageActions().setWorking(true);
    m_state.restoreHint.reset();
    m_context.notify();
    const QStringList ids = targetIds();
    for (const QString &id : ids) {
        try {
            // The store may go between two calls; throwing here sends that case through the same
            // handler as a service failure.
            if (!store)
                throw StoreFailure::unauthorized();
            co_await store->tasks().restoreTasks({id});
        } catch (const StoreFailure &error) {
            if (hub)
                self->showRestoreFailure(error);
            // The first failure ends the run: ids already restored stay so, and later ones are not
            // sent.
            co_return;
        } catch (const TaskCancelled &) {
            if (hub)
                self->showRestoreFailure(StoreFailure::unavailable(QString()));
            co_return;
        } catch (...) {
            // Catches whatever else is thrown, since otherwise the working flag would stay on and
            // block further runs.
            if (hub)
                self->showRestoreFailure(StoreFailure::unavailable(QString()));
            co_return;
        }
        if (!hub)
            co_return;
    }
    if (!hub)
        co_return;
    hub->stageActions().setWorking(false);
    self->m_context.notify();
    self->m_context.requestClose();
}
