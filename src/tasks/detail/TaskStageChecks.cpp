/*
 * Decides from the model's state whether the primary button may be pressed and whether the current
 * stage may be completed. canPressPrimary is the cheap gate that asks whether there is anything to
 * do and nothing else is running. validatePrimaryAction picks the rules of the current stage and
 * returns the first message that applies. Nothing here changes the model, so the checks can be
 * repeated after a suspension, as the press and the flows do.
 */
#include "TaskStageChecks.h"

#include "TaskDetailModel.h"
#include "WebLinks.h"

namespace {

// Returns the source text untranslated, as an optional so that the checks can return it directly.
std::optional<QString> key(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

bool TaskStageChecks::canPressPrimary(const TaskDetailModel &model)
{
    const TaskDetailState &s = model.state();
    if (!s.draftReady || model.isEditingFrozen())
        return false;
    if (model.stageActions().isBusy() || model.subtasks().state().isAddingChild)
        return false;
    // A done item makes the press advance the stage; unsaved edits alone make it a plain save.
    return hasDoneChild(model) || model.hasUnsavedEdits();
}

bool TaskStageChecks::hasDoneChild(const TaskDetailModel &model)
{
    for (const TodayTask &child : model.subtasks().state().localChildren) {
        if (model.subtasks().isChildDone(child))
            return true;
    }
    return false;
}

// With children listed, their own done marks decide. Without them the number of completed subtasks
// is compared with the advance count, so 2 completed against a count of 3 is not enough.
bool TaskStageChecks::allItemsDone(const TaskDetailModel &model)
{
    if (!model.subtasks().state().localChildren.isEmpty()) {
        for (const TodayTask &child : model.subtasks().state().localChildren) {
            if (!model.subtasks().isChildDone(child))
                return false;
        }
        return true;
    }
    return model.subtasks().state().completedSubtasks.size() >= model.advanceItemCount();
}

std::optional<QString> TaskStageChecks::validatePrimaryAction(const TaskDetailModel &model)
{
    // After a completed publication no stage rule applies any more.
    if (model.stageActions().state().didFinishFlow)
        return std::nullopt;
    const QList<TodayTask> done = model.subtasks().completedChildren();
    if (model.inStage({Stage::Script}))
        return scriptMessage(model, done);
    if (model.inStage({Stage::Publish}))
        return publishMessage(model, done);
    if (model.inStage({Stage::Topic}))
        return topicMessage(model, done);
    if (model.inStage({Stage::Shoot}))
        return shootMessage(model, done);
    if (model.inStage({Stage::Edit})) {
        if (done.isEmpty())
            return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成要交的条"));
        return std::nullopt;
    }
    // Reached for a phase outside the five stages, where the items as a whole have to be done.
    if (!allItemsDone(model))
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成子任务"));
    return std::nullopt;
}

std::optional<QString> TaskStageChecks::scriptMessage(const TaskDetailModel &model,
                                                      const QList<TodayTask> &done)
{
    if (model.liveTask().phase().trimmed().isEmpty() || model.fields().projectName().isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "找不到关联项目"));
    // The link is asked for only once an item is done, so with nothing done the user is told to
    // finish the script first, even if the link is missing too.
    if (!done.isEmpty() && !normalizedWebLink(model.fields().primaryScriptLink()))
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先挂脚本链接"));
    if (done.isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成脚本"));
    return std::nullopt;
}

std::optional<QString> TaskStageChecks::publishMessage(const TaskDetailModel &model,
                                                       const QList<TodayTask> &done)
{
    if (done.size() > 1)
        return key(QT_TRANSLATE_NOOP("Kelvra", "发布一次只能一条"));
    if (done.isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成要发的条"));
    QString link;
    // Publish links are held by row, parallel to the children, so the done item's id is first
    // turned into its row. A list shorter than that row yields an empty link, which fails the
    // check below.
    for (int i = 0; i < model.subtasks().state().localChildren.size(); ++i) {
        if (model.subtasks().state().localChildren.at(i).id() == done.first().id()) {
            link = model.fields().state().publishLinks.value(i).trimmed();
            break;
        }
    }
    if (link.isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "请填写发布链接"));
    return std::nullopt;
}

std::optional<QString> TaskStageChecks::topicMessage(const TaskDetailModel &model,
                                                     const QList<TodayTask> &done)
{
    for (const TodayTask &child : done) {
        if (model.subtasks().childTitle(child).trimmed().isEmpty())
            return key(QT_TRANSLATE_NOOP("Kelvra", "请先填写选题"));
    }
    // With nothing done the loop above does not run, and this message is the one returned.
    if (done.isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成选题"));
    return std::nullopt;
}

std::optional<QString> TaskStageChecks::shootMessage(const TaskDetailModel &model,
                                                     const QList<TodayTask> &done)
{
    if (done.isEmpty())
        return key(QT_TRANSLATE_NOOP("Kelvra", "请先完成要拍的条"));
    // One done item without a shooting time blocks the whole stage, although handedOnItems would
    // merely leave it out.
    for (const TodayTask &child : done) {
        if (!model.dueDate().childDeadline(child))
            return key(QT_TRANSLATE_NOOP("Kelvra", "请选择拍摄时间"));
    }
    return std::nullopt;
}
