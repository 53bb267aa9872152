/*
 * Works out the bar's hint and title from the model's current state. In both, the first matching
 * case wins, so the order of the tests is their priority. beginDirectPublish() is the one that
 * changes the model, and both of its paths end in notify().
 */
#include "TaskActionBarRules.h"

#include "TaskDetailModel.h"
#include "TaskStageChecks.h"

std::optional<QString> TaskActionBarRules::hintText(const TaskDetailModel &model)
{
    if (const std::optional<QString> &restore = model.deletion().state().restoreHint)
        return restore;
    if (!model.stageActions().state().showsBlockingHint)
        return std::nullopt;
    if (model.subtasks().state().childHint)
        return model.subtasks().state().childHint;
    if (const std::optional<QString> &script = model.fields().state().scriptHint)
        return script;
    // Checked anew on each call, so the hint changes as the stage's input does.
    return TaskStageChecks::validatePrimaryAction(model);
}

QString TaskActionBarRules::primaryActionTitle(const TaskDetailModel &model)
{
    if (model.stageActions().state().didFinishFlow)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已完成"));
    if (model.isAwaitingReview() || (model.inStage({Stage::Edit}) && isHeadedForReview(model)))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审核中"));
    const bool done = TaskStageChecks::hasDoneChild(model);
    // At the publish stage, unsaved edits without a done child fall through to "确认"; with a done
    // child the title is "发布" despite the edits.
    if (model.inStage({Stage::Publish}) && (done || !model.hasUnsavedEdits()))
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"));
    if (done)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "提交"));
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "确认"));
}

bool TaskActionBarRules::isHeadedForReview(const TaskDetailModel &model)
{
    const TodayTask live = model.liveTask();
    if (live.isHeldForReview() || live.nextStation() == Stage::Review)
        return true;
    // One matching child is enough to count the whole task as headed for review.
    for (const TodayTask &child : model.subtasks().state().localChildren) {
        if (child.nextStation() == Stage::Review)
            return true;
        if (child.stage().names(Stage::Edit)
            && child.reviewStatus().value_or(QString()) == QStringLiteral("待审核"))
            return true;
    }
    return false;
}

void TaskActionBarRules::beginDirectPublish(TaskDetailModel &model, const TodayTask &candidate)
{
    if (model.hasUnsavedEdits()) {
        model.subtasks().setChildHint(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先确认任务修改")));
        // hintText() passes over the child hint unless this flag is on, so both are set.
        model.stageActions().setBlockingHint(true);
        model.notify();
        return;
    }
    model.stageActions().offerDirectPublish(candidate);
    model.notify();
}
