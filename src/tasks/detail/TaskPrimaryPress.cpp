/*
 * Turns one press of the primary button into a save, and then either a close request or the
 * completion flow of the current stage. The press is checked and marked synchronously, then handed
 * to a coroutine that outlives the call and holds the model through a QPointer. With a done item
 * the stage checks run twice, before the save and after it.
 */
#include "TaskPrimaryPress.h"

#include "SessionStore.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDraftSave.h"
#include "TaskStageChecks.h"

std::optional<TaskPrimaryPress::Flow> TaskPrimaryPress::chooseFlow(const TaskDetailModel &model)
{
    // Without a flow, an advancing press still saves; perform then ends without asking the overlay
    // to close.
    if (model.context().store().source() != SessionSource::Account)
        return std::nullopt;
    if (model.inStage({Stage::Topic}))
        return Flow::Topic;
    if (model.inStage({Stage::Script}))
        return Flow::Script;
    if (model.inStage({Stage::Shoot}))
        return Flow::Shoot;
    if (model.inStage({Stage::Edit}))
        return Flow::Edit;
    if (model.inStage({Stage::Publish}))
        return Flow::Publish;
    return std::nullopt;
}

bool TaskPrimaryPress::press(TaskDetailModel &model, FlowRunner runFlow)
{
    if (!TaskStageChecks::canPressPrimary(model))
        return false;
    model.endEditing();
    const bool advance = TaskStageChecks::hasDoneChild(model);
    if (advance) {
        if (const std::optional<QString> message = TaskStageChecks::validatePrimaryAction(model)) {
            model.subtasks().setChildHint(*message);
            model.stageActions().setBlockingHint(true);
            model.notify();
            return false;
        }
    }
    // The mark has to be set before perform is called: a QCoro task starts running at once, so a
    // save that finishes without suspending would clear the mark before it was set.
    model.stageActions().setPressInFlight(true);
    model.subtasks().setChildHint(std::nullopt);
    model.fields().setScriptHint(std::nullopt);
    model.stageActions().setBlockingHint(false);
    model.notify();
    perform(QPointer<TaskDetailModel>(&model), advance, std::move(runFlow));
    return true;
}

QCoro::Task<void> TaskPrimaryPress::perform(QPointer<TaskDetailModel> model, bool advance,
                                            FlowRunner runFlow)
{
    // Every way out leaves the press idle, in a model that still exists.
    const auto finish = [model] {
        if (model) {
            model->stageActions().setPressInFlight(false);
            model->notify();
        }
    };
    const bool saved = co_await TaskDraftSave::saveEdits(model);
    if (!model)
        co_return;
    if (!saved) {
        finish();
        co_return;
    }
    if (!advance) {
        finish();
        emit model->closeRequested();
        co_return;
    }
    // The model may have changed while the save was suspended, so the result from press no longer
    // counts.
    if (TaskStageChecks::validatePrimaryAction(*model)) {
        model->stageActions().setBlockingHint(true);
        finish();
        co_return;
    }
    const std::optional<Flow> flow = chooseFlow(*model);
    if (flow && runFlow)
        co_await runFlow(model, *flow);
    finish();
}
