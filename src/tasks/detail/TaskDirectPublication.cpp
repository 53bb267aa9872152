/*
 * Decides whether the open task may be published straight from its sheet, and carries that out.
 * candidate() is a pure check over model and store; save() repeats it before it writes, then waits
 * for the store's answer and reports through the model's hint, working mark and close signal.
 */
#include "TaskDirectPublication.h"

#include "AccountProject.h"
#include "KelvraAccount.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskWriteOutcome.h"
#include "WebLinks.h"

namespace {

// A project counts as running unless its status is one of the three closing words, so a status not
// named here passes. The mode must be exactly "self"; a missing one fails.
bool isSelfOperatedAndRunning(const AccountProject &project)
{
    if (project.operationMode.value_or(QString()) != QStringLiteral("self"))
        return false;
    const QString status = project.cooperationStatus;
    if (status.contains(QStringLiteral("待合作")) || status == QStringLiteral("待启动"))
        return true;
    return status != QStringLiteral("已结束") && status != QStringLiteral("结束")
        && status != QStringLiteral("已终止");
}

} // namespace

// Gives back the store's copy of the task, not the one the sheet was opened with, and only if
// every condition holds.
std::optional<TodayTask> TaskDirectPublication::candidate(const TaskDetailModel &model)
{
    const TaskDetailState &s = model.state();
    if (!s.draftReady || model.isEditingFrozen()
        || model.subtasks().state().localChildren.size() != 1)
        return std::nullopt;
    const SessionStore &store = model.context().store();
    const std::optional<TodayTask> stored = store.taskReads().remoteTaskById(s.task.serverId());
    if (!stored || stored->version() <= 0)
        return std::nullopt;
    // The sole item must stand for the stored task itself.
    if (TaskDetailHelpers::publicationItemTaskId(model.subtasks().state().localChildren.first())
        != stored->id())
        return std::nullopt;
    // A parent id of blanks counts as none.
    if ((stored->parentId() && !stored->parentId()->trimmed().isEmpty()) || stored->dispatchHold()
        || stored->isInReview())
        return std::nullopt;
    const QString openId = store.account() ? store.account()->openId : QString();
    if (!stored->assigneeIds().contains(openId) || stored->projectIds().size() != 1)
        return std::nullopt;
    const QString projectId = stored->projectIds().first();
    // A match in either list is enough.
    for (const QList<AccountProject> *list :
         {&store.remoteProjects(), &store.taskProjectChoices()}) {
        for (const AccountProject &project : *list) {
            if (project.id == projectId && isSelfOperatedAndRunning(project))
                return stored;
        }
    }
    return std::nullopt;
}

// The pointer is taken by value, so it lives in the coroutine's frame and turns null if the model
// is destroyed during the wait.
QCoro::Task<void> TaskDirectPublication::save(QPointer<TaskDetailModel> model)
{
    if (!model)
        co_return;
    const std::optional<TodayTask> task = candidate(*model);
    TaskStageActions &stage = model->stageActions();
    if (!task || stage.state().isWorking)
        co_return;
    // The request carries only the id and the link, so open edits would not go with it.
    if (model->hasUnsavedEdits()) {
        model->subtasks().setChildHint(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先确认任务修改")));
        stage.setBlockingHint(true);
        model->notify();
        co_return;
    }
    const std::optional<QString> link = firstWebLink(stage.state().directPublishLink);
    if (!link) {
        model->subtasks().setChildHint(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请填写有效的发布链接")));
        stage.setBlockingHint(true);
        model->notify();
        co_return;
    }
    // Set before the wait, so that a second call returns at the check above.
    stage.setWorking(true);
    model->notify();
    SessionStore &store = model->context().store();
    const QMap<QString, QString> item {{QStringLiteral("id"), task->id()},
                                       {QStringLiteral("url"), *link}};
    const std::optional<StoreFailure> failure = co_await TaskWriteOutcome::failureOf(
        TaskWriteOutcome::sessionOf(store),
        store.tasks().publishTask(task->id(), {item}, stage.state().directPublishVersion));
    // The model may have gone meanwhile. The stage reference belongs to it, so the code below
    // fetches the stage actions anew.
    if (!model)
        co_return;
    if (failure) {
        // The sheet stays open with the reason shown, and clearing the working mark allows another
        // try.
        model->subtasks().setChildHint(failure->line(StoreFailure::defaultMessage()));
        model->stageActions().setBlockingHint(true);
        model->stageActions().setWorking(false);
        model->notify();
        co_return;
    }
    model->stageActions().completeRun(true);
    // Closed first; the model outlives the close until the host lets it go.
    emit model->closeRequested();
    // A receiver of the signal may have destroyed the model, hence the new test. The working mark
    // stays set until the close was asked for, so no second run starts in between.
    if (model) {
        model->stageActions().setWorking(false);
        model->notify();
    }
}
