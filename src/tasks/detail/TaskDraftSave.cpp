/*
 * Saves the overlay's pending edits as a chain of awaited store calls. saveEdits screens the model
 * and then runs write, which builds a checked draft for the items before the first request goes
 * out and finishes in takeResults. Problems travel as exceptions: a StoreFailure becomes the child
 * hint, while ModelGone ends the run silently. The model is held by QPointer and tested after each
 * await, since it can be destroyed while a request is running.
 */
#include "TaskDraftSave.h"

#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskDraftFromTask.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskWriteOutcome.h"
#include "WebLinks.h"

namespace {

using TaskDetailHelpers::localPrefix;

// The save stopped by a check or a write; carries the error that becomes the hint.
struct SaveStopped
{
    StoreFailure error;
};

// The gone model ends the save without writing anything more.
struct ModelGone
{
};

// Wraps a failed local check in the same type that saveEdits catches for a failed write, so both
// reach the hint by one path.
StoreFailure checkFailure(const char *key)
{
    return StoreFailure::unavailable(QString::fromUtf8(key));
}

} // namespace

// One true condition is enough to refuse. A completed flag without a value counts as not
// completed, so it does not block the save by itself.
bool TaskDraftSave::refuses(const TaskDetailModel &model)
{
    const TaskDetailState &s = model.state();
    const TodayTask live = model.liveTask();
    return s.allowsRestore || live.completedFlag().value_or(false) || live.terminated()
        || model.stageActions().state().didFinishFlow || !model.canActOnTask()
        || model.isAwaitingReview();
}

QCoro::Task<bool> TaskDraftSave::saveEdits(QPointer<TaskDetailModel> model)
{
    if (!model || refuses(*model))
        co_return false;
    // The failure is kept and turned into a hint after the try block, because a write can fail
    // when the model is already gone; the null test must come before the model is touched.
    std::optional<StoreFailure> failure;
    try {
        co_await write(model);
    } catch (const StoreFailure &error) {
        failure = error;
    } catch (const ModelGone &) {
        co_return false;
    }
    if (!model)
        co_return false;
    if (failure) {
        model->subtasks().setChildHint(
            failure->line(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "修改尚未保存，请重试"))));
        model->stageActions().setBlockingHint(true);
        model->notify();
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> TaskDraftSave::write(QPointer<TaskDetailModel> model)
{
    const TaskSubtasksState *s = &model->subtasks().state();
    const bool scriptStage = model->inStage({Stage::Script});
    const bool publishStage = model->inStage({Stage::Publish});
    // The primary script link is spread over the rows before the drafts are read, so childDraft
    // sees it. Three children give three copies; a task without children still gets one, because
    // of the lower bound of 1.
    if (scriptStage) {
        const QString link = model->fields().primaryScriptLink();
        model->fields().setScriptLinks(
            QStringList(std::max<qsizetype>(s->localChildren.size(), 1), link));
    }

    // Checks, in the order of the items, so that the same item always gives the message.
    QList<std::pair<QString, TaskDetailDraft>> ordered;
    // A task without children is treated as its own single item, at index 0.
    if (s->localChildren.isEmpty()) {
        ordered << model->subtasks().childDraft(0, model->liveTask());
    } else {
        for (int i = 0; i < s->localChildren.size(); ++i)
            ordered << model->subtasks().childDraft(i, s->localChildren.at(i));
    }
    QHash<QString, TaskDetailDraft> prepared;
    for (auto &[id, draft] : ordered) {
        // When an id occurs twice, the first draft in row order wins and the later one is not
        // checked.
        if (prepared.contains(id))
            continue;
        // An empty link passes the check, so a task can be saved before its script exists; text
        // that is not a link stops the save before anything is sent.
        if (scriptStage && !draft.scriptUrl.isEmpty()) {
            const std::optional<QString> link = normalizedWebLink(draft.scriptUrl);
            if (!link)
                throw checkFailure(QT_TRANSLATE_NOOP("Kelvra", "请粘贴有效的脚本链接"));
            draft.scriptUrl = *link;
        }
        if (publishStage && !draft.publishUrl.isEmpty()) {
            const std::optional<QString> link = firstWebLink(draft.publishUrl);
            if (!link)
                throw checkFailure(QT_TRANSLATE_NOOP("Kelvra", "未识别到有效发布链接"));
            draft.publishUrl = *link;
        }
        // Only items still carrying a local id must have an assignee and a due time; items the
        // service already knows may be saved without them.
        if (id.startsWith(localPrefix) && (draft.assigneeId.isEmpty() || !draft.dueAt))
            throw checkFailure(QT_TRANSLATE_NOOP("Kelvra", "请先选择任务负责人和时间"));
        prepared.insert(id, draft);
    }
    SessionStore &store = model->context().store();
    if (store.source() != SessionSource::Account)
        throw checkFailure(QT_TRANSLATE_NOOP("Kelvra", "请登录后保存任务"));
    // Taken once, before the first request, and handed to each write so that they all refer to the
    // session the save began in.
    const TaskWriteOutcome::Session session = TaskWriteOutcome::sessionOf(store);

    // New items, adopted under the ids the service gave them.
    QStringList newIds;
    // The ids are collected first because adoptSavedChild changes the list of children while the
    // next loop is running.
    for (const TodayTask &child : std::as_const(s->localChildren)) {
        if (child.id().startsWith(localPrefix) && prepared.contains(child.id()))
            newIds << child.id();
    }
    for (const QString &localId : std::as_const(newIds)) {
        const TodayTask created = co_await TaskWriteOutcome::within(
            session, model->subtasks().createLocalChild(localId, prepared.value(localId)));
        if (!model)
            throw ModelGone();
        s = &model->subtasks().state();
        // The draft moves to the service's id, and the baseline recorded below is what the service
        // returned. If the two differ, the loop over changed items sends the difference; if they
        // are equal, the item is skipped there.
        prepared.insert(created.id(), prepared.take(localId));
        model->subtasks().adoptSavedChild(localId, created);
        model->subtasks().forgetSavedDraft(localId);
        model->subtasks().recordSavedDraft(created.id(), taskDetailDraft(created));
    }

    // Changed items; each saved one is recorded before the next is sent.
    const QList<TodayTask> items
        = s->localChildren.isEmpty() ? QList<TodayTask> {model->liveTask()} : s->localChildren;
    for (const TodayTask &item : items) {
        const auto draft = prepared.constFind(item.id());
        const auto saved = s->savedDrafts.constFind(item.id());
        if (draft == prepared.cend() || saved == s->savedDrafts.cend() || *draft == *saved)
            continue;
        // Copied before the suspension, because the iterators point into hashes that may change
        // while the request runs. The new baseline is built from this copy, that is, from what was
        // actually sent.
        const TaskDetailDraft edited = *draft;
        co_await TaskWriteOutcome::within(
            session, store.tasks().saveTaskDraft(item.serverId(), edited, *saved));
        if (!model)
            throw ModelGone();
        s = &model->subtasks().state();
        // The store applied the answer to its own copy; the baseline takes the version it gave.
        TaskDetailDraft recorded = edited;
        if (const std::optional<TodayTask> stored
            = store.taskReads().remoteTaskById(item.serverId()))
            recorded.version = stored->version();
        model->subtasks().recordSavedDraft(item.id(), recorded);
    }

    // Removed items.
    const QList<TodayTask> removed = s->pendingDeletedChildren;
    // Iterates over a copy, since forgetDeletedChild alters the pending list. Forgetting an item
    // right after its own request keeps a later failure from sending it to the trash twice.
    for (const TodayTask &item : removed) {
        co_await TaskWriteOutcome::within(session, store.tasks().moveTaskToTrash(item.serverId()));
        if (!model)
            throw ModelGone();
        model->subtasks().forgetDeletedChild(item.id());
    }
    takeResults(*model, prepared);
}

// Runs once the writes have succeeded. New children have been adopted by then, so their ids match
// the keys in prepared.
void TaskDraftSave::takeResults(TaskDetailModel &model,
                                const QHash<QString, TaskDetailDraft> &prepared)
{
    TaskSubtasks &subtasks = model.subtasks();
    const QList<TodayTask> &children = subtasks.state().localChildren;
    for (int i = 0; i < children.size(); ++i) {
        const auto draft = prepared.constFind(children.at(i).id());
        if (draft != prepared.cend())
            model.fields().setPublishLinkAfterSave(i, draft->publishUrl);
    }
    subtasks.takeSaveResults(prepared);
    // No value means the script links are left out of the result, which differs from an empty
    // list. In the script stage the list has one entry per child, with an empty string for a child
    // without a link, so positions still match the rows.
    std::optional<QStringList> links;
    if (model.inStage({Stage::Script})) {
        links = QStringList();
        for (const TodayTask &child : children)
            *links << child.scriptUrl().value_or(QString());
    }
    model.fields().takeSavedValues(links);
    subtasks.takeSavedDrafts();
    subtasks.setChildHint(std::nullopt);
    model.stageActions().setBlockingHint(false);
    model.notify();
}
