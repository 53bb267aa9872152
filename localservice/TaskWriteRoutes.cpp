/*
 * Answers the reads and writes of single tasks and moves them through their stages. A handler
 * finds the live task by the id in the path, checks the body, applies its changes through
 * change(), which also finds a task that went to the archive, and notes the step with
 * recordHistory(). Stage completions close a task with its listed items and create follow-ups of
 * the next stage, linked to it by "parentIds". Handlers check before they write, so an error
 * answer leaves the tasks unchanged. New ids come from freshTaskId(), which reserves nothing, so a
 * new task must be stored before the next id is asked for.
 */
#include "TaskWriteRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "ServiceState.h"

#include <QJsonArray>

#include <optional>

namespace {

LocalReply notFound()
{
    return LocalReply::error(404, QStringLiteral("任务不存在"));
}

LocalReply conflict()
{
    return LocalReply::error(409, TaskWriteRoutes::conflictMessage);
}

// Handlers that stamp several records read this once and reuse the value, so that records of one
// call carry the same instant.
qint64 nowMs(const LocalCall &call)
{
    return call.state->clock().now().toMSecsSinceEpoch();
}

// A positive "expectedVersion" that differs from the task's version.
bool isStale(const QJsonObject &body, const QJsonObject &task)
{
    // With the task at version 4, an expected 3 is stale and 4 is not. A missing, non-numeric,
    // zero or negative value switches the check off, so callers that send no version overwrite
    // freely.
    const QJsonValue expected = body.value("expectedVersion");
    return expected.isDouble() && expected.toInteger() > 0
        && expected.toInteger() != task.value("version").toInteger();
}

// Anything but an array gives an empty list. Entries that are not strings are dropped, so
// positions in the result count strings only.
QStringList stringList(const QJsonValue &value)
{
    QStringList result;
    for (const QJsonValue &entry : value.toArray()) {
        if (entry.isString())
            result.append(entry.toString());
    }
    return result;
}

// An empty record means the id is unknown; members who left keep their record and are told apart
// by "left".
bool isCurrentMember(const ServiceState &state, const QString &id)
{
    const QJsonObject member = state.member(id);
    return !member.isEmpty() && !member.value("left").toBool();
}

// The entry is taken by value and completed here with actor and time, so callers pass only what is
// specific to the step. The actor's name is copied in, so the entry shows the name held at that
// time.
void recordHistory(const LocalCall &call, const QString &taskId, QJsonObject entry)
{
    entry.insert("actorId", call.memberId);
    entry.insert("actorName", call.state->member(call.memberId).value("name"));
    entry.insert("at", nowMs(call));
    call.state->taskHistory().record(taskId, entry);
}

// A live or archived task; empty when there is none.
QJsonObject anyTask(const ServiceState &state, const QString &id)
{
    // The live task wins; the archive is asked only when no live one has this id.
    const QJsonObject live = state.task(id);
    return live.isEmpty() ? state.archivedTask(id) : live;
}

// Applies changes to a live task and answers its new record, also when they finished the task
// and it went to the archive.
QJsonObject change(const LocalCall &call, const QString &id, const QJsonObject &changes)
{
    call.state->updateTask(id, changes);
    // The record is read again instead of merged here, because the update may have moved the task
    // out of the live ones.
    return anyTask(*call.state, id);
}

// Tries t-w<n> from the cursor upwards until neither a live nor a trashed task has the id. Trashed
// ids count as taken because restoring such a task puts it back under its old id. Nothing is
// reserved: two calls with no putTask() in between give the same id.
QString freshTaskId(const ServiceState &state)
{
    for (qint64 n = state.taskCursor();; ++n) {
        const QString id = QStringLiteral("t-w%1").arg(n);
        if (state.task(id).isEmpty() && !state.taskTrash().contains(id))
            return id;
    }
}

// A follow-up task of the given stage under a parent, in the parent's projects.
QJsonObject followUp(const LocalCall &call, const QJsonObject &parent, const QString &title,
                     const QString &kind)
{
    // The task is only built here; the caller fills in people and deadline and stores it. It
    // starts on hold with "dispatchNext" naming its stage, and a caller that assigns someone has
    // to lift the hold and remove that key. The parent only needs its id and project fields, so a
    // record that is already archived serves as well.
    const qint64 now = nowMs(call);
    QJsonObject task {{"id", freshTaskId(*call.state)},
                      {"title", title},
                      {"kind", kind},
                      {"project", parent.value("project")},
                      {"projectIds", parent.value("projectIds")},
                      {"parentIds", QJsonArray {parent.value("id")}},
                      {"assignees", QJsonArray()},
                      {"createdAt", now},
                      {"completed", false},
                      {"terminated", false},
                      {"dispatchHold", true},
                      {"dispatchNext", kind},
                      {"version", 1}};
    return task;
}

// The body of a stage completion.
struct StageCompletion
{
    // Filled by readStageCompletion() and valid only when that returned no error. Titles, people
    // and deadlines are matched to the follow-ups by position, not to the item ids.
    QJsonObject body;
    bool handoff = false;
    QStringList itemIds;
    QStringList titles;
    QStringList assigneeIds;
    // Kept as raw JSON so that a null holds its place: [null, 500] gives the second follow-up a
    // deadline and the first none.
    QJsonArray dueAts;
};

// Reads a stage completion's body; an error answer when the item list or the hand-off flag is
// missing, or when it names someone who is not a current member.
std::optional<LocalReply> readStageCompletion(const LocalCall &call, StageCompletion &completion)
{
    const QJsonObject body = call.jsonBody();
    if (!body.value("itemIds").isArray() || !body.value("handoff").isBool())
        return LocalReply::error(400, QStringLiteral("参数不完整"));
    completion.body = body;
    completion.handoff = body.value("handoff").toBool();
    // Only the item list and the hand-off flag are required; the other lists read as empty when
    // absent, and the callers fall back to their defaults.
    completion.itemIds = stringList(body.value("itemIds"));
    completion.titles = stringList(body.value("titles"));
    completion.assigneeIds = stringList(body.value("assigneeIds"));
    completion.dueAts = body.value("dueAts").toArray();
    for (const QString &assigneeId : completion.assigneeIds) {
        // A hand-off may name nobody: an empty entry leaves the next stage unassigned.
        if (completion.handoff && assigneeId.isEmpty())
            continue;
        // Checked for the whole list before the caller writes anything, so one wrong id stops the
        // completion. Without a hand-off an empty id goes through this check too.
        if (!isCurrentMember(*call.state, assigneeId))
            return LocalReply::error(400, QStringLiteral("负责人不存在"));
    }
    return std::nullopt;
}

// Marks every listed item other than the task itself as done.
void completeItems(ServiceState &state, const QString &id, const QStringList &itemIds,
                   const QJsonObject &done)
{
    // The task itself is left to the caller, which may add changes of its own and needs the
    // resulting record. Ids without a live task, such as finished items, are skipped without an
    // error.
    for (const QString &itemId : itemIds) {
        if (itemId != id && !state.task(itemId).isEmpty())
            state.updateTask(itemId, done);
    }
}

// The follow-ups' titles: the given ones; without them one per listed item; else the task's.
QStringList followUpTitles(const ServiceState &state, const QString &id, const QJsonObject &task,
                           const QStringList &itemIds, const QStringList &titles)
{
    // With no titles, task t1 and the items t1, t2 and t3, the result is the titles of t2 and t3;
    // with t1 as the only item it is t1's own title. The result has at least one entry, so a
    // completion makes at least one follow-up.
    QStringList result = titles;
    if (result.isEmpty()) {
        for (const QString &itemId : itemIds) {
            // Callers have completed the items by now, so they may sit in the archive; a lookup
            // among live tasks alone would lose their titles.
            const QJsonObject item = anyTask(state, itemId);
            if (!item.isEmpty() && itemId != id)
                result.append(item.value("title").toString());
        }
    }
    if (result.isEmpty())
        result.append(task.value("title").toString());
    return result;
}

// Completes a stage task and its listed items and makes one follow-up of the next stage per
// title (else per item, else one for the task), with people and deadlines unless handed off.
LocalReply completeStage(const LocalCall &call, const QString &nextKind, const QString &itemsKey,
                         const QString &action, const QJsonObject &extraChanges)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    // This copy from before the completion is kept for its title, which followUpTitles() falls
    // back on.
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    StageCompletion completion;
    if (const std::optional<LocalReply> refusal = readStageCompletion(call, completion))
        return *refusal;
    const QJsonObject &body = completion.body;
    const bool handoff = completion.handoff;
    const QStringList &itemIds = completion.itemIds;
    const QStringList &titles = completion.titles;
    const QStringList &assigneeIds = completion.assigneeIds;
    const QJsonArray &dueAts = completion.dueAts;

    const qint64 now = nowMs(call);
    QJsonObject done {{"completed", true}, {"completedAt", now}};
    // The items are done before the extra changes are merged in, so these (a script link, for
    // example) reach the main task only.
    completeItems(state, id, itemIds, done);
    for (auto it = extraChanges.begin(); it != extraChanges.end(); ++it)
        done.insert(it.key(), it.value());
    // The updated record is both part of the answer and the parent of the follow-ups.
    const QJsonObject completed = change(call, id, done);

    const QStringList nextTitles = followUpTitles(state, id, task, itemIds, titles);
    QJsonArray made;
    for (qsizetype i = 0; i < nextTitles.size(); ++i) {
        QJsonObject next = followUp(call, completed, nextTitles.at(i), nextKind);
        // The last person given covers the remaining follow-ups: people a and b with four titles
        // give a, b, b, b. An empty list leaves them all unassigned.
        const QString assigneeId = assigneeIds.isEmpty()
            ? QString()
            : assigneeIds.at(std::min(i, assigneeIds.size() - 1));
        // Naming a person counts as dispatching, so the hold and the pending stage set by
        // followUp() are undone. This depends on the id alone, so a hand-off that names someone
        // assigns them as well.
        if (!assigneeId.isEmpty()) {
            next.insert("assignees", QJsonArray {state.person(assigneeId)});
            next.insert("dispatchHold", false);
            next.remove("dispatchNext");
            next.insert("dispatchedAt", now);
        }
        // A deadline of its own comes first, then the common one. With "dueAts" [500], "dueAt" 900
        // and two titles, the first gets 500 and the second 900; unlike people, the last list
        // entry is not repeated. A hand-off sets no deadline.
        if (!handoff && i < dueAts.size() && dueAts.at(i).isDouble())
            next.insert("dueAt", dueAts.at(i).toInteger());
        else if (!handoff && body.value("dueAt").isDouble())
            next.insert("dueAt", body.value("dueAt").toInteger());
        // Stored inside the loop, so that the next followUp() finds this id taken.
        state.putTask(next);
        made.append(next);
    }
    recordHistory(call, id, {{"action", action}});
    return LocalReply::json({{"completed", completed}, {itemsKey, made}});
}

// The stage names the create-task sheet sends, in the words the tasks carry.
QString kindText(const QString &kind)
{
    // A word that is not in the table passes through unchanged, so a stage already given in the
    // tasks' own words is kept: "edit" becomes 剪辑, and 剪辑 stays 剪辑.
    static const QHash<QString, QString> words {{"topic", QStringLiteral("选题")},
                                                {"script", QStringLiteral("脚本")},
                                                {"shoot", QStringLiteral("拍摄")},
                                                {"edit", QStringLiteral("剪辑")},
                                                {"publish", QStringLiteral("发布")}};
    return words.value(kind, kind);
}

} // namespace

// For paths with a "*", the handlers read the task id as the first call argument; the creation
// route has none.
void TaskWriteRoutes::install(LocalService &service)
{
    service.addRoute("GET", "app/tasks/*", &TaskWriteRoutes::task);
    service.addRoute("PATCH", "app/tasks/*", &TaskWriteRoutes::patch);
    service.addRoute("POST", "app/tasks/*/complete-shoot", &TaskWriteRoutes::completeShoot);
    service.addRoute("POST", "app/tasks/*/submit-edit", &TaskWriteRoutes::submitEdit);
    service.addRoute("POST", "app/tasks/*/pass-screen", &TaskWriteRoutes::passScreen);
    service.addRoute("POST", "app/tasks/*/dispatch", &TaskWriteRoutes::dispatch);
    service.addRoute("POST", "app/tasks/*/publish", &TaskWriteRoutes::publish);
    service.addRoute("POST", "app/tasks/*/restore", &TaskWriteRoutes::restore);
    service.addRoute("GET", "app/tasks/*/history", &TaskWriteRoutes::history);
    service.addRoute("POST", "app/tasks/*/complete-topic", &TaskWriteRoutes::completeTopic);
    service.addRoute("POST", "app/tasks/*/complete-script", &TaskWriteRoutes::completeScript);
    service.addRoute("POST", "app/tasks/*/return-screen", &TaskWriteRoutes::returnScreen);
    service.addRoute("POST", "app/tasks/*/terminate", &TaskWriteRoutes::terminate);
    service.addRoute("POST", "app/tasks", &TaskWriteRoutes::create);
}

LocalReply TaskWriteRoutes::task(const LocalCall &call)
{
    // Reading also finds archived tasks, while most writes below accept live ones only.
    const QJsonObject record = anyTask(*call.state, call.arguments.at(0));
    if (record.isEmpty())
        return notFound();
    return LocalReply::json(record);
}

LocalReply TaskWriteRoutes::patch(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    // An archived task is answered as not found; it has to be restored before it can be edited.
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    const QJsonObject body = call.jsonBody();
    // The version is compared before the fields are looked at, so an outdated client gets the
    // conflict even if its body is faulty too.
    if (isStale(body, task))
        return conflict();

    // Two parallel sets are built: "changes" under the record's keys for the task, "after" under
    // readable labels for the history. Nothing is applied until the last field has passed, so one
    // bad field rejects the whole edit.
    QJsonObject changes;
    QJsonObject after;
    if (body.contains("assigneeId")) {
        const QJsonValue assignee = body.value("assigneeId");
        if (!assignee.isString())
            return LocalReply::error(400, QStringLiteral("负责人无效"));
        // An empty id clears the assignees; a null or any other type was refused above.
        if (assignee.toString().isEmpty()) {
            changes.insert("assignees", QJsonArray());
        } else {
            if (!isCurrentMember(state, assignee.toString()))
                return LocalReply::error(400, QStringLiteral("负责人不存在"));
            changes.insert("assignees", QJsonArray {state.person(assignee.toString())});
        }
        after.insert("负责人", assignee);
    }
    if (body.contains("dueAt")) {
        // null removes the deadline.
        const QJsonValue dueAt = body.value("dueAt");
        if (!dueAt.isDouble() && !dueAt.isNull())
            return LocalReply::error(400, QStringLiteral("截止时间无效"));
        // The null is written as a value, because leaving the key out of the changes would keep
        // the old deadline.
        changes.insert("dueAt", dueAt.isNull() ? QJsonValue() : QJsonValue(dueAt.toInteger()));
        after.insert("截止时间", dueAt);
    }
    // The task detail's text fields: body key, record key, history label.
    const struct
    {
        // The names differ between body and record: "cover" is stored as "coverURL" and shown in
        // the history as 发布封面. A new text field needs only a new row.
        const char *key;
        const char *field;
        const char *label;
    } texts[] = {{"content", "title", "任务内容"},   {"remark", "remark", "任务备注"},
                 {"scriptUrl", "scriptUrl", "脚本"}, {"cover", "coverURL", "发布封面"},
                 {"caption", "caption", "发布文案"}, {"publishUrl", "publishUrl", "发布链接"}};
    for (const auto &text : texts) {
        if (!body.contains(QLatin1String(text.key)))
            continue;
        // An empty string is accepted and empties the field; null is refused here, unlike for the
        // deadline.
        const QJsonValue value = body.value(QLatin1String(text.key));
        if (!value.isString())
            return LocalReply::error(400, QStringLiteral("内容无效"));
        changes.insert(QLatin1String(text.field), value);
        after.insert(QString::fromUtf8(text.label), value);
    }
    if (body.contains("stationCircled")) {
        if (!body.value("stationCircled").isBool())
            return LocalReply::error(400, QStringLiteral("内容无效"));
        changes.insert("stationCircled", body.value("stationCircled"));
        after.insert("本站已圈", body.value("stationCircled"));
    }
    // Unknown keys are not reported one by one, but a body with nothing else, or with only a
    // version, ends here. That keeps empty edits out of the history.
    if (changes.isEmpty())
        return LocalReply::error(400, QStringLiteral("没有要修改的内容"));

    const QJsonObject updated = change(call, id, changes);
    recordHistory(call, id, {{"after", after}});
    return LocalReply::json(updated);
}

// Follows the steps of completeStage() with rules of its own: people are assigned only without a
// hand-off, there is no common deadline to fall back on, and the new tasks are answered under
// "edits". A change to the shared steps has to be made in both places.
LocalReply TaskWriteRoutes::completeShoot(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    StageCompletion completion;
    if (const std::optional<LocalReply> refusal = readStageCompletion(call, completion))
        return *refusal;
    const bool handoff = completion.handoff;
    const QStringList &itemIds = completion.itemIds;
    const QStringList &titles = completion.titles;
    const QStringList &assigneeIds = completion.assigneeIds;
    const QJsonArray &dueAts = completion.dueAts;

    const qint64 now = nowMs(call);
    const QJsonObject done = {{"completed", true}, {"completedAt", now}};
    // Items go first, then the task, whose updated record becomes the parent of the edits.
    completeItems(state, id, itemIds, done);
    const QJsonObject completed = change(call, id, done);

    // One edit per title; without titles one per item, else one for the task itself.
    const QStringList editTitles = followUpTitles(state, id, task, itemIds, titles);
    QJsonArray edits;
    for (qsizetype i = 0; i < editTitles.size(); ++i) {
        QJsonObject edit = followUp(call, completed, editTitles.at(i), QStringLiteral("剪辑"));
        if (!handoff && !assigneeIds.isEmpty()) {
            // The index stops at the last person: one id with three edits assigns that person to
            // all three.
            const QString assigneeId = assigneeIds.at(std::min(i, assigneeIds.size() - 1));
            edit.insert("assignees", QJsonArray {state.person(assigneeId)});
            edit.insert("dispatchHold", false);
            edit.remove("dispatchNext");
            edit.insert("dispatchedAt", now);
        }
        if (!handoff && i < dueAts.size() && dueAts.at(i).isDouble())
            edit.insert("dueAt", dueAts.at(i).toInteger());
        // Storing before the next round keeps freshTaskId() from giving the same id twice.
        state.putTask(edit);
        edits.append(edit);
    }
    recordHistory(call, id, {{"action", "complete_shoot"}});
    return LocalReply::json({{"completed", completed}, {"edits", edits}});
}

// Sends a task and its items to review. Nothing is completed and no follow-up is made here;
// passScreen() finishes the task later, and returnScreen() sends it back.
LocalReply TaskWriteRoutes::submitEdit(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    if (state.task(id).isEmpty())
        return notFound();
    const QJsonObject body = call.jsonBody();
    if (!body.value("itemIds").isArray() || !body.value("handoff").isBool())
        return LocalReply::error(400, QStringLiteral("参数不完整"));
    const QStringList itemIds = stringList(body.value("itemIds"));
    const QStringList covers = stringList(body.value("covers"));
    const QStringList captions = stringList(body.value("captions"));
    const QJsonArray dueAts = body.value("dueAts").toArray();
    // The records wait for review in the word the client's rules read; the answer's own status
    // is the service's summary.
    const QString waiting = QStringLiteral("待审核");
    const QString reviewStatus = QStringLiteral("审核中");
    const qint64 now = nowMs(call);

    // The review deadline goes to "cardDueAt", so the task's own "dueAt" stays as it was.
    QJsonObject taskChanges {
        {"reviewStatus", waiting}, {"dispatchNext", "审核"}, {"dispatchedAt", now}};
    if (body.value("dueAt").isDouble())
        taskChanges.insert("cardDueAt", body.value("dueAt").toInteger());
    QJsonArray items;
    qsizetype index = 0;
    // "index" counts the items really changed and picks their cover, caption and deadline. With
    // task t1, the items t1, t5, t6 and the covers x, y, t5 gets x and t6 gets y, because the
    // skipped t1 does not use up a position.
    for (const QString &itemId : itemIds) {
        if (itemId == id || state.task(itemId).isEmpty())
            continue;
        QJsonObject changes {{"reviewStatus", waiting}, {"dispatchNext", "审核"}};
        if (index < covers.size())
            changes.insert("coverURL", covers.at(index));
        if (index < captions.size())
            changes.insert("caption", captions.at(index));
        if (index < dueAts.size() && dueAts.at(index).isDouble())
            changes.insert("cardDueAt", dueAts.at(index).toInteger());
        items.append(change(call, itemId, changes));
        ++index;
    }
    // Covers and captions of a task without items belong to the task itself.
    if (index == 0 && !covers.isEmpty())
        taskChanges.insert("coverURL", covers.first());
    if (index == 0 && !captions.isEmpty())
        taskChanges.insert("caption", captions.first());
    // The task comes last, since the loop decides whether the first cover and caption belong to
    // it.
    const QJsonObject submitted = change(call, id, taskChanges);
    recordHistory(call, id, {{"action", "complete_edit"}});
    return LocalReply::json(
        {{"submitted", submitted}, {"items", items}, {"reviewStatus", reviewStatus}});
}

// Approves a task in review: it is completed, and one publishing task is made under it with the
// same title.
LocalReply TaskWriteRoutes::passScreen(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    // Approval applies to the version the reviewer saw, so an edit made in between is answered as
    // a conflict.
    if (isStale(call.jsonBody(), task))
        return conflict();
    const QJsonObject completed
        = change(call, id,
                 {{"reviewStatus", "审核通过"}, {"completed", true}, {"completedAt", nowMs(call)}});
    // Nobody is assigned and no deadline is set; the new task stays on hold until dispatch() gives
    // it both.
    QJsonObject publish
        = followUp(call, completed, completed.value("title").toString(), QStringLiteral("发布"));
    state.putTask(publish);
    recordHistory(call, id, {{"action", "pass_screen"}});
    return LocalReply::json({{"completed", completed}, {"items", QJsonArray {publish}}});
}

LocalReply TaskWriteRoutes::dispatch(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    if (state.task(id).isEmpty())
        return notFound();
    const QJsonObject body = call.jsonBody();
    const QJsonValue assigneeId = body.value("assigneeId");
    if (!assigneeId.isString() || !body.value("dueAt").isDouble()
        || !body.value("itemIds").isArray())
        return LocalReply::error(400, QStringLiteral("参数不完整"));
    // The same person is used for the task and its items, so one check before the first write is
    // enough.
    if (!isCurrentMember(state, assigneeId.toString()))
        return LocalReply::error(400, QStringLiteral("负责人不存在"));

    // Built once, so the task and its items share person, deadline and dispatch time.
    const QJsonObject changes {{"assignees", QJsonArray {state.person(assigneeId.toString())}},
                               {"dueAt", body.value("dueAt").toInteger()},
                               {"dispatchHold", false},
                               {"dispatchedAt", nowMs(call)}};
    QJsonArray items;
    for (const QString &itemId : stringList(body.value("itemIds"))) {
        // The task may be listed among its own items; it is skipped here because it is changed
        // after the loop, and would otherwise get two history entries.
        if (itemId == id || state.task(itemId).isEmpty())
            continue;
        items.append(change(call, itemId, changes));
        recordHistory(call, itemId, {{"action", "dispatch_task"}});
    }
    const QJsonObject completed = change(call, id, changes);
    recordHistory(call, id, {{"action", "dispatch_task"}});
    return LocalReply::json({{"completed", completed}, {"items", items}});
}

// Completes the listed items and the task itself. Each entry of "items" carries an id and may
// carry a link, a caption and a cover of its own.
LocalReply TaskWriteRoutes::publish(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    const QJsonObject body = call.jsonBody();
    // The version is compared only for a direct publish; otherwise an "expectedVersion" in the
    // body has no effect.
    if (body.value("direct").toBool() && isStale(body, task))
        return conflict();
    if (!body.value("items").isArray())
        return LocalReply::error(400, QStringLiteral("参数不完整"));

    const qint64 now = nowMs(call);
    QJsonArray published;
    bool taskPublished = false;
    for (const QJsonValue &value : body.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        const QString itemId = item.value("id").toString();
        // An unknown item or one no longer live is passed over; the call fails only when no entry
        // is left.
        if (state.task(itemId).isEmpty())
            continue;
        QJsonObject changes {{"completed", true}, {"completedAt", now}};
        // A link is stored even when it is empty, whereas an empty caption or cover below leaves
        // the stored one alone.
        if (item.value("url").isString())
            changes.insert("publishUrl", item.value("url"));
        if (!item.value("caption").toString().isEmpty())
            changes.insert("caption", item.value("caption"));
        if (!item.value("cover").toString().isEmpty())
            changes.insert("coverURL", item.value("cover"));
        published.append(change(call, itemId, changes));
        recordHistory(call, itemId, {{"action", "publish"}});
        // Remembers whether the task was among the items, so that it is neither completed nor
        // recorded a second time after the loop.
        taskPublished = taskPublished || itemId == id;
    }
    // Reaching this with an empty list means the loop changed nothing, so the refusal leaves the
    // state as it was.
    if (published.isEmpty())
        return LocalReply::error(400, QStringLiteral("没有可发布的条目"));
    if (!taskPublished) {
        // A task that was not listed is finished along with its items and put first: items t2 and
        // t3 published for t1 are answered as t1, t2, t3.
        published.prepend(change(call, id, {{"completed", true}, {"completedAt", now}}));
        recordHistory(call, id, {{"action", "publish"}});
    }
    return LocalReply::json({{"published", published}});
}

LocalReply TaskWriteRoutes::restore(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    // Clears both ways a task can end. The times and the reason are set to null explicitly, since
    // a key left out would keep its old value.
    const QJsonObject back {{"completed", false},
                            {"completedAt", QJsonValue::Null},
                            {"terminated", false},
                            {"terminatedAt", QJsonValue::Null},
                            {"terminatedReason", QJsonValue::Null}};
    // The trash is asked first, then the archive, then the live tasks. take() removes the entry at
    // once, so the task has to be stored again right away or it would be lost.
    if (const auto trashed = state.taskTrash().take(id)) {
        // A trashed task comes back as it was deleted, a finished one to the archive.
        state.putTask(*trashed);
        state.updateTask(id, {});
    } else if (const auto archived = state.takeArchivedTask(id)) {
        // The archived record is made live first, because the update that reopens it works on live
        // tasks.
        state.putTask(*archived);
        state.updateTask(id, back);
    } else if (!state.task(id).isEmpty()) {
        // A task that is still live is reopened in place, which also lifts a completion or
        // termination it carries.
        state.updateTask(id, back);
    } else {
        return notFound();
    }
    recordHistory(call, id, {{"action", "restore_task"}});
    // A task restored from the trash may have gone on to the archive, so both places are searched.
    return LocalReply::json(anyTask(state, id));
}

LocalReply TaskWriteRoutes::history(const LocalCall &call)
{
    QJsonArray items;
    // The id is not checked: a task without entries, or an unknown one, is answered with an empty
    // list instead of a 404.
    for (const QJsonObject &entry : call.state->taskHistory().entries(call.arguments.at(0)))
        items.append(entry);
    return LocalReply::json({{"items", items}});
}

LocalReply TaskWriteRoutes::completeTopic(const LocalCall &call)
{
    // Topics are followed by scripts; there is nothing extra to store on the finished topic.
    return completeStage(call, QStringLiteral("脚本"), QStringLiteral("items"),
                         QStringLiteral("complete_topic"), {});
}

LocalReply TaskWriteRoutes::completeScript(const LocalCall &call)
{
    const QJsonValue scriptUrl = call.jsonBody().value("scriptUrl");
    // The link must be present as a text, though it may be empty. It is checked here because
    // completeStage() does not know of it, and it is stored on the finished script task only.
    if (!scriptUrl.isString())
        return LocalReply::error(400, QStringLiteral("参数不完整"));
    return completeStage(call, QStringLiteral("拍摄"), QStringLiteral("shoots"),
                         QStringLiteral("complete_script"), {{"scriptUrl", scriptUrl}});
}

LocalReply TaskWriteRoutes::returnScreen(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    const QJsonObject task = state.task(id);
    if (task.isEmpty())
        return notFound();
    const QJsonObject body = call.jsonBody();
    const QString reason = body.value("reason").toString().trimmed();
    // The trimmed text is tested and stored, so a reason of blanks counts as missing.
    if (reason.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写退回原因"));
    if (isStale(body, task))
        return conflict();
    // One feedback object per return, numbered by round; the last one says when and by whom.
    QJsonArray feedback = task.value("reviewFeedback").toArray();
    // The round is worked out before the append: with two earlier returns, size() is 2 and this
    // one is round 3. The whole list is written back, so earlier feedback is kept.
    feedback.append(QJsonObject {{"round", feedback.size() + 1},
                                 {"reason", reason},
                                 {"at", nowMs(call)},
                                 {"reviewerId", call.memberId}});
    // The hold and the pending stage are cleared, so the task no longer waits for a reviewer. It
    // is not completed, and submitEdit() can send it to review again.
    const QJsonObject returned = change(call, id,
                                        {{"reviewStatus", "已退回"},
                                         {"dispatchHold", false},
                                         {"dispatchNext", ""},
                                         {"reviewFeedback", feedback}});
    recordHistory(call, id, {{"action", "return_screen"}, {"reason", reason}});
    return LocalReply::json({{"completed", returned}});
}

LocalReply TaskWriteRoutes::terminate(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QString id = call.arguments.at(0);
    if (state.task(id).isEmpty())
        return notFound();
    const QJsonValue reason = call.jsonBody().value("reason");
    // Blanks alone are refused, but the accepted reason is stored as it was sent, untrimmed.
    if (!reason.isString() || reason.toString().trimmed().isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写终止原因"));
    // Only the termination fields are set; "completed" keeps its value, so the two endings stay
    // distinguishable.
    const QJsonObject terminated = change(
        call, id,
        {{"terminated", true}, {"terminatedAt", nowMs(call)}, {"terminatedReason", reason}});
    recordHistory(call, id, {{"action", "terminate_task"}});
    return LocalReply::json(terminated);
}

LocalReply TaskWriteRoutes::create(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    const QJsonValue kind = body.value("kind");
    const QJsonValue projectId = body.value("projectId");
    const QJsonValue assigneeId = body.value("assigneeId");
    // These fields are all required, and "remark" may be an empty text. The parent and the links
    // further down are optional.
    if (!kind.isString() || !projectId.isString() || !assigneeId.isString()
        || !body.value("dueAt").isDouble() || !body.value("titles").isArray()
        || !body.value("remark").isString())
        return LocalReply::error(400, QStringLiteral("参数不完整"));
    const QJsonObject project = state.project(projectId.toString());
    if (project.isEmpty())
        return LocalReply::error(400, QStringLiteral("项目不存在"));
    if (!isCurrentMember(state, assigneeId.toString()))
        return LocalReply::error(400, QStringLiteral("负责人不存在"));
    const QString parentId = body.value("parentId").toString();
    // The parent has to be a live task; without one the new tasks get an empty "parentIds".
    if (!parentId.isEmpty() && state.task(parentId).isEmpty())
        return notFound();
    const QStringList titles = stringList(body.value("titles"));
    if (titles.isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写任务内容"));

    const qint64 now = nowMs(call);
    QJsonArray items;
    // Makes one task per title, alike in everything but id and title. They have an assignee from
    // the start, so unlike follow-ups they are not on hold.
    for (const QString &title : titles) {
        QJsonObject task {{"id", freshTaskId(state)},
                          {"title", title},
                          {"kind", kindText(kind.toString())},
                          {"project", project.value("name")},
                          {"projectIds", QJsonArray {projectId}},
                          {"parentIds", parentId.isEmpty() ? QJsonArray() : QJsonArray {parentId}},
                          {"assignees", QJsonArray {state.person(assigneeId.toString())}},
                          {"dueAt", body.value("dueAt").toInteger()},
                          {"createdAt", now},
                          {"completed", false},
                          {"terminated", false},
                          {"dispatchHold", false},
                          {"remark", body.value("remark")},
                          {"version", 1}};
        for (const char *key : {"scriptUrl", "publishUrl"}) {
            // Empty links are left out, so the record has no such key instead of an empty text.
            if (!body.value(QLatin1String(key)).toString().isEmpty())
                task.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        state.putTask(task);
        recordHistory(call, task.value("id").toString(), {{"action", "create_task"}});
        // The stored record is read back for the answer, so the client sees what the state now
        // holds.
        items.append(state.task(task.value("id").toString()));
    }
    return LocalReply::json({{"items", items}});
}
