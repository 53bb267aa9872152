/*
 * Completes a stage by writing its items to the store and reports the outcome in the overlay. run
 * checks the stage, marks the work as under way and collects the items; send creates those that
 * exist only locally and makes the stage's request. Failures travel from send to run as
 * exceptions: a StoreFailure carries a text to show, while FlowStopped means there is nothing left
 * to report. The model can go away at any suspension, so it is tested again before it is used
 * afterwards. Item ids, titles and the other per-item lists are sent in parallel and have to keep
 * the same order and length.
 */
#include "TaskStageFlows.h"

#include "Clock.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"
#include "TaskStageChecks.h"
#include "TaskStageOperations.h"
#include "TaskWriteOutcome.h"
#include "WebLinks.h"

using Flow = TaskPrimaryPress::Flow;

namespace {

using TaskDetailHelpers::localPrefix;

// Prefers the record id and falls back to the item's own id. For an item with no record id that
// may still be a local id, which send recognises by its prefix.
QString itemServerId(const TodayTask &item)
{
    const QString record = item.recordId().trimmed();
    if (!record.isEmpty())
        return record;
    const QString id = item.id().trimmed();
    return id.isEmpty() ? item.id() : id;
}

std::optional<int> rowOf(const TaskDetailModel &model, const QString &id)
{
    const QList<TodayTask> &children = model.subtasks().state().localChildren;
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i).id() == id)
            return i;
    }
    return std::nullopt;
}

// The field lists can be shorter than the list of children, so a missing row and a row past the
// end both read as empty text.
QString entryAt(const QStringList &list, std::optional<int> row)
{
    return row && *row < list.size() ? list.at(*row) : QString();
}

QString fallbackText(Flow flow)
{
    switch (flow) {
    case Flow::Topic:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选题没有完成"));
    case Flow::Script:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "脚本没有完成"));
    case Flow::Shoot:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拍摄没有完成"));
    case Flow::Edit:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "提交审核没有写上"));
    case Flow::Publish:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布失败，请重试"));
    }
    return {};
}

// The flow ended before it reached the store: its text or no text at all.
struct FlowStopped
{
};

} // namespace

std::optional<QMap<QString, QString>>
TaskStageFlows::publicationItemFields(const TodayTask &item, const TaskDetailModel &model)
{
    const std::optional<int> row = rowOf(model, item.id());
    // An unlisted item yields no record rather than one with empty fields, which lets send notice
    // it by counting the records.
    if (!row)
        return std::nullopt;
    const TaskFieldsState &s = model.fields().state();
    QMap<QString, QString> fields;
    fields.insert(QStringLiteral("id"), TaskDetailHelpers::publicationItemTaskId(item));
    fields.insert(QStringLiteral("url"), entryAt(s.publishLinks, row).trimmed());
    fields.insert(QStringLiteral("caption"), entryAt(s.publishCaptions, row).trimmed());
    fields.insert(QStringLiteral("cover"), entryAt(s.publishCovers, row).trimmed());
    return fields;
}

QString TaskStageFlows::editItemCover(const TodayTask &item, const TaskDetailModel &model)
{
    return entryAt(model.fields().state().publishCovers, rowOf(model, item.id()));
}

QString TaskStageFlows::editItemCaption(const TodayTask &item, const TaskDetailModel &model)
{
    return entryAt(model.fields().state().publishCaptions, rowOf(model, item.id()));
}

QString TaskStageFlows::publishFailureText(const StoreFailure &error)
{
    // A refusal keeps the service's own message only if it speaks of permission or publishing; any
    // other non-empty one is replaced by a fixed text. A refusal with an empty message goes
    // through the general line below.
    if (error.kind() == StoreFailure::Kind::Forbidden && !error.message().isEmpty()) {
        const QString message = error.message();
        if (message.contains(QStringLiteral("权限")) || message.contains(QStringLiteral("发布")))
            return message;
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有发布权限"));
    }
    return error.line(fallbackText(Flow::Publish));
}

// Applies each stage's own condition once more to the done items, so an item that lacks what its
// stage needs is dropped instead of being sent incomplete.
QList<TodayTask> TaskStageFlows::handedOnItems(const TaskDetailModel &model, Flow flow)
{
    const QList<TodayTask> done = model.subtasks().completedChildren();
    QList<TodayTask> items;
    switch (flow) {
    case Flow::Topic:
        for (const TodayTask &item : done) {
            if (!model.subtasks().childTitle(item).isEmpty())
                items << item;
        }
        break;
    case Flow::Script:
        items = done;
        break;
    case Flow::Shoot:
        for (const TodayTask &item : done) {
            if (model.dueDate().childDeadline(item))
                items << item;
        }
        break;
    case Flow::Edit:
        items = done;
        // While the model is in the edit stage the checks stop a run with nothing done, unless the
        // flow has already finished. If a run gets here without done items, the children are
        // handed on, or the task itself when there are none.
        if (items.isEmpty())
            items = model.subtasks().state().localChildren;
        if (items.isEmpty())
            items = {model.liveTask()};
        break;
    case Flow::Publish:
        for (const TodayTask &item : done) {
            const std::optional<int> row = rowOf(model, item.id());
            if (row && !entryAt(model.fields().state().publishLinks, row).trimmed().isEmpty())
                items << item;
        }
        break;
    }
    return items;
}

QCoro::Task<void> TaskStageFlows::run(QPointer<TaskDetailModel> model, Flow flow)
{
    if (!model)
        co_return;
    if (flow == Flow::Script)
        model->fields().clearScriptFocus();
    TaskStageActions &stage = model->stageActions();
    // The flow repeats the check itself because it can be run by a caller other than the primary
    // press, and it stops before anything is marked or written.
    if (TaskStageChecks::validatePrimaryAction(*model)) {
        stage.setBlockingHint(true);
        if (flow == Flow::Edit)
            model->subtasks().setChildHint(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先完成要交的条")));
        model->notify();
        co_return;
    }
    // From here until the mark is cleared isBusy holds, so canPressPrimary refuses another press.
    // Each way out with a living model has to clear it.
    stage.setWorking(true);
    const QList<TodayTask> items = handedOnItems(*model, flow);
    if (items.isEmpty()) {
        stage.setWorking(false);
        if (flow == Flow::Edit) {
            stage.setBlockingHint(true);
            model->subtasks().setChildHint(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先完成要交的条")));
        }
        model->notify();
        co_return;
    }
    model->notify();

    std::optional<StoreFailure> failure;
    // Kept apart from the failure itself: an exception that is not a StoreFailure also fails the
    // run but brings no text, so the stage's fallback is shown.
    bool failed = false;
    try {
        // The session is read before the first suspension, and the same value goes with each write
        // that send makes, including the creation of local items.
        co_await send(model, flow, items, TaskWriteOutcome::sessionOf(model->context().store()));
    } catch (const StoreFailure &error) {
        failure = error;
        failed = true;
    } catch (const FlowStopped &) {
        // Nothing is left to do here: either send has already cleared the working mark and set its
        // hint, or the model is gone.
        co_return;
    } catch (const std::exception &) {
        failed = true;
    }
    if (!model)
        co_return;
    // Fetched again after the suspension and the test above, since the earlier reference is only
    // good while the model exists.
    TaskStageActions &after = model->stageActions();
    after.setWorking(false);
    if (failed) {
        showFailure(*model, flow, failure);
        co_return;
    }
    // Only a publication finishes the flow; the other four completions count as a run and leave
    // the later stage checks in force.
    after.completeRun(flow == Flow::Publish);
    if (flow == Flow::Edit || flow == Flow::Publish)
        after.setBlockingHint(false);
    model->notify();
    emit model->closeRequested();
}

QCoro::Task<void> TaskStageFlows::send(QPointer<TaskDetailModel> model, Flow flow,
                                       QList<TodayTask> items, TaskWriteOutcome::Session session)
{
    SessionStore &store = model->context().store();
    if (flow == Flow::Publish) {
        QList<QMap<QString, QString>> records;
        for (const TodayTask &item : std::as_const(items)) {
            if (std::optional<QMap<QString, QString>> record = publicationItemFields(item, *model))
                records << *record;
        }
        // The request takes exactly one record. Two done items with links, or an item no longer
        // listed, end here with the hint, and the working mark is cleared before the throw because
        // run does not clear it for FlowStopped.
        if (records.size() != 1) {
            model->stageActions().setWorking(false);
            model->stageActions().setBlockingHint(true);
            model->subtasks().setChildHint(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布一次只能一条")));
            model->notify();
            throw FlowStopped();
        }
        co_await TaskWriteOutcome::within(
            session,
            store.tasks().publishTask(model->state().task.serverId(), records, std::nullopt));
        co_return;
    }

    // The titles are read while the items still have the ids their drafts are kept under: a
    // local item's draft moves to its new id once it is created.
    QStringList titles;
    for (const TodayTask &item : std::as_const(items))
        titles << model->subtasks().childTitle(item);
    // Items created only in the overlay are created first, one after another.
    QStringList serverIds;
    // Both lists share the index of items: the local id stays the key for draft and adoption,
    // while the server id is replaced once the item has been created.
    QStringList localIds;
    for (const TodayTask &item : std::as_const(items)) {
        serverIds << itemServerId(item);
        localIds << item.id();
    }
    for (int i = 0; i < serverIds.size(); ++i) {
        if (!serverIds.at(i).startsWith(localPrefix))
            continue;
        // Drafts are read anew on each pass because adopting the previous item changes them. The
        // local copy also keeps the found draft alive while the creation is suspended.
        const QHash<QString, TaskDetailDraft> drafts = model->subtasks().currentDrafts();
        const auto draft = drafts.constFind(localIds.at(i));
        // A local item without a draft cannot be created, so the run fails before the stage
        // request is sent. Items adopted in earlier passes stay adopted.
        if (draft == drafts.cend())
            throw StoreFailure::unavailable(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "子任务尚未保存，请重试")));
        const TodayTask created = co_await TaskWriteOutcome::within(
            session, model->subtasks().createLocalChild(localIds.at(i), *draft));
        // The item may exist in the store by now, but there is no overlay left to adopt it, and
        // the stage request is not sent.
        if (!model)
            throw FlowStopped();
        model->subtasks().adoptSavedChild(localIds.at(i), created);
        serverIds[i] = itemServerId(created);
    }

    // One empty entry for each item keeps this list as long as the list of ids.
    const QStringList emptyAssignees(serverIds.size(), QString());
    const QDateTime now = model->context().clock().now();
    // first() needs a non-empty list; run returns early when no items are handed on. By now the
    // local ids have been replaced by those of the created items.
    const QString taskId = serverIds.first();
    TaskStageOperations &stages = store.taskStages();
    switch (flow) {
    case Flow::Topic:
        co_await TaskWriteOutcome::within(
            session,
            stages.completeTopic(taskId, serverIds, now, {now}, emptyAssignees, titles, true));
        break;
    case Flow::Script: {
        const QString typed = model->fields().primaryScriptLink();
        // A link that cannot be normalised is sent as typed. The script check already refuses such
        // a link, except once the flow has finished.
        const QString link = normalizedWebLink(typed).value_or(typed);
        co_await TaskWriteOutcome::within(session,
                                          stages.completeScript(taskId, serverIds, emptyAssignees,
                                                                now, {now}, link, titles, true));
        break;
    }
    case Flow::Shoot:
        // Shooting takes one time per item, so the same moment is repeated: three items send three
        // equal times.
        co_await TaskWriteOutcome::within(
            session,
            stages.completeShoot(taskId, emptyAssignees, serverIds,
                                 QList<QDateTime>(serverIds.size(), now), titles, true));
        break;
    case Flow::Edit: {
        QStringList covers;
        QStringList captions;
        for (const TodayTask &item : std::as_const(items)) {
            covers << editItemCover(item, *model);
            captions << editItemCaption(item, *model);
        }
        co_await TaskWriteOutcome::within(session,
                                          stages.submitEdit(taskId, serverIds, std::nullopt,
                                                            std::nullopt, covers, captions, true));
        break;
    }
    // Publishing returned near the top of this method; the case only completes the switch.
    case Flow::Publish:
        break;
    }
}

// The caller has already cleared the working mark. The script stage shows its text at the script
// field, the other stages at the subtasks, and without a StoreFailure the text is the stage's
// fallback.
void TaskStageFlows::showFailure(TaskDetailModel &model, Flow flow,
                                 const std::optional<StoreFailure> &error)
{
    QString text = fallbackText(flow);
    if (flow == Flow::Publish && error)
        text = publishFailureText(*error);
    else if (error)
        text = error->line(fallbackText(flow));
    model.stageActions().setBlockingHint(true);
    if (flow == Flow::Script)
        model.fields().setScriptHint(text);
    else
        model.subtasks().setChildHint(text);
    model.notify();
}
