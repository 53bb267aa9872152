/*
 * Sends the stage steps of a task to the service and merges each answer into the cached tasks.
 * Completions, the review's pass and dispatch go through writeCompletion, which has the context's
 * write run the request, prepare the merge and then apply it; a return receives a single task
 * record and sets up the same sequence itself. The WriteRules passed along decide what becomes of
 * an answer when the account changes meanwhile. Arguments are taken by value because a coroutine
 * can outlive what its caller passed.
 */
#include "TaskStageOperations.h"
#include "KelvraTasksAPI.h"
#include "StoreInternals.h"
#include "TaskReads.h"

#include "EditSubmissionReply.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "SessionStore.h"
#include "StageCompletionRequest.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "TaskCaches.h"
#include "TaskCompletionReply.h"

namespace {

// Reduces an edit's reply to the task and items that writeCompletion merges, so submitEdit can
// share the path of the other completions. The request is held by value to live in this frame
// across the co_await.
QCoro::Task<TaskCompletionReply> submitted(QCoro::Task<EditSubmissionReply> request)
{
    EditSubmissionReply reply = co_await std::move(request);
    co_return TaskCompletionReply {std::move(reply.task), std::move(reply.items)};
}

} // namespace

TaskStageOperations::TaskStageOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<void> TaskStageOperations::completeStage(CompletionRequest send)
{
    // Keeps the default ending, Dropped, where passScreen and dispatchTask ask for
    // AccountSwitched.
    co_await writeCompletion(WriteRules::taskWrite(), std::move(send));
}

QCoro::Task<void> TaskStageOperations::writeCompletion(WriteRules rules, CompletionRequest send)
{
    // Both lambdas refer to this variable in the coroutine frame, which stays alive because write
    // is awaited here. The preparing lambda, though passed last, fills it before the applying one
    // reads it.
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    co_await m_context.write<TaskCompletionReply>(
        rules, std::move(send),
        [this, &prepared](TaskCompletionReply &reply) {
            m_context.areas().taskList().applyCompletionReply(reply.task, reply.items,
                                                              prepared.get());
        },
        [this, &prepared](const TaskCompletionReply &reply) -> QCoro::Task<void> {
            // This lambda is itself a coroutine, and its captures live in the closure rather than
            // in its frame, so the closure has to exist until it finishes.
            prepared = co_await m_context.areas().taskList().prepareCompletionReply(reply.task,
                                                                                    reply.items);
        });
}

QCoro::Task<void> TaskStageOperations::completeTopic(QString taskId, QStringList itemIds,
                                                     QDateTime dueAt, QList<QDateTime> dueAts,
                                                     QStringList assigneeIds, QStringList titles,
                                                     bool handoff)
{
    // Designated initialisers must follow the struct's declaration order; scriptUrl keeps its
    // default for a topic.
    const StageCompletionRequest request {.stage = StageCompletionRequest::Stage::Topic,
                                          .itemIds = itemIds,
                                          .titles = titles,
                                          .assigneeIds = assigneeIds,
                                          .dueAt = dueAt,
                                          .dueAts = dueAts,
                                          .handoff = handoff};
    const KelvraAPI *api = &m_context.api();
    co_await completeStage([api, taskId, request](const QString &token) {
        return KelvraTasksAPI::completeStage(*api, token, taskId, request);
    });
}

QCoro::Task<void> TaskStageOperations::completeScript(QString taskId, QStringList itemIds,
                                                      QStringList assigneeIds, QDateTime dueAt,
                                                      QList<QDateTime> dueAts, QString scriptUrl,
                                                      QStringList titles, bool handoff)
{
    const StageCompletionRequest request {.stage = StageCompletionRequest::Stage::Script,
                                          .itemIds = itemIds,
                                          .titles = titles,
                                          .assigneeIds = assigneeIds,
                                          .dueAt = dueAt,
                                          .dueAts = dueAts,
                                          .scriptUrl = scriptUrl,
                                          .handoff = handoff};
    const KelvraAPI *api = &m_context.api();
    co_await completeStage([api, taskId, request](const QString &token) {
        return KelvraTasksAPI::completeStage(*api, token, taskId, request);
    });
}

// People come before items here, the reverse of completeScript; both are QStringList, so swapped
// arguments compile unnoticed.
QCoro::Task<void> TaskStageOperations::completeShoot(QString taskId, QStringList assigneeIds,
                                                     QStringList itemIds, QList<QDateTime> dueAts,
                                                     QStringList titles, bool handoff)
{
    // Held as a pointer because the [=] below would copy the API object itself if this were a
    // reference.
    const KelvraAPI *api = &m_context.api();
    co_await completeStage([=](const QString &token) {
        return KelvraTasksAPI::completeShoot(*api, token, taskId, assigneeIds, itemIds, dueAts,
                                             titles, handoff);
    });
}

QCoro::Task<void> TaskStageOperations::submitEdit(QString taskId, QStringList itemIds,
                                                  std::optional<QDateTime> dueAt,
                                                  std::optional<QList<QDateTime>> dueAts,
                                                  QStringList covers, QStringList captions,
                                                  bool handoff)
{
    const KelvraAPI *api = &m_context.api();
    co_await completeStage([=](const QString &token) {
        return submitted(KelvraTasksAPI::submitEdit(*api, token, taskId, itemIds, dueAt, dueAts,
                                                    covers, captions, handoff));
    });
}

QCoro::Task<void> TaskStageOperations::passScreen(QString taskId, qint64 expectedVersion,
                                                  bool useStoredVersion)
{
    SessionStore &store = m_context.store();
    std::optional<qint64> version = expectedVersion;
    // With expectedVersion 5 and a stored version of 7, the flag makes it send 7. If the task is
    // not stored, no version is sent; the 5 is not a fallback.
    if (useStoredVersion) {
        const auto stored = store.taskReads().remoteTaskById(taskId);
        version = stored ? std::optional<qint64>(stored->version()) : std::nullopt;
    }
    const KelvraAPI &api = m_context.api();
    co_await writeCompletion(WriteRules::taskWrite(WriteRules::Ended::AccountSwitched),
                             [&api, taskId, version](QString token) {
                                 return KelvraTasksAPI::passScreen(api, token, taskId, version);
                             });
}

QCoro::Task<void> TaskStageOperations::returnScreen(QString taskId, QString reason,
                                                    qint64 expectedVersion)
{
    // Any session token may send it; a refusal is handed on without signing out.
    WriteRules rules = WriteRules::taskWrite(WriteRules::Ended::Unauthorized);
    // Sender and guard are relaxed together: the default guard requires a signed-in account and
    // would fail the answer to a sender holding only a session token.
    rules.sender = WriteRules::Sender::Token;
    rules.guard = WriteRules::Guard::Token;
    rules.refusalSignsOut = false;
    const KelvraAPI &api = m_context.api();
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    // Does not use writeCompletion because the answer is one record without items; it is wrapped
    // in a list for the cache calls.
    co_await m_context.write<KelvraTaskRecord>(
        rules,
        [&api, taskId, reason, expectedVersion](QString token) {
            return KelvraTasksAPI::returnScreen(api, token, taskId, reason, expectedVersion);
        },
        [this, &prepared](KelvraTaskRecord &record) {
            m_context.areas().taskList().applyTaskRecords({record}, prepared.get());
        },
        [this, &prepared](const KelvraTaskRecord &record) -> QCoro::Task<void> {
            prepared = co_await m_context.areas().taskList().prepareTaskRecords({record});
        });
}

// Compares instants in milliseconds, so 10:00 at UTC+8 and 02:00 UTC on the same day fall into one
// group.
bool TaskStageOperations::dispatchGroupMatches(const DispatchItem &first, const DispatchItem &item)
{
    return first.assigneeId == item.assigneeId
        && first.dueAt.toMSecsSinceEpoch() == item.dueAt.toMSecsSinceEpoch();
}

QCoro::Task<void> TaskStageOperations::dispatchTask(QList<DispatchItem> items)
{
    if (items.isEmpty())
        co_return;
    // The store can be destroyed while a request is awaited; the pointer then turns null, which is
    // tested before the context is used again.
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = m_context.areas().session().requireAccountToken();
    // Every deadline is checked before the first request, so an invalid date in the last item does
    // not leave earlier items dispatched.
    for (const DispatchItem &item : std::as_const(items)) {
        if (!item.dueAt.isValid())
            throw StoreFailure::unavailable(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间")));
    }
    // Groups keep the order in which their person and deadline first appear: t1 for A, t2 for B
    // and t3 for A, all due at once, become [t1, t3] and [t2]. A group is created with one item,
    // so first() is valid.
    QList<QList<DispatchItem>> groups;
    for (const DispatchItem &item : std::as_const(items)) {
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &candidate) {
            return dispatchGroupMatches(candidate.first(), item);
        });
        if (group == groups.end())
            groups.append(QList<DispatchItem> {item});
        else
            group->append(item);
    }
    const KelvraAPI &api = m_context.api();
    for (const QList<DispatchItem> &group : std::as_const(groups)) {
        // Tested again for each group, so the rest is not sent under another account; groups
        // already sent stay dispatched.
        if (!alive || !m_context.areas().session().isCurrentAccount(token))
            throw StoreContext::accountSwitchedError();
        const DispatchItem &first = group.first();
        QStringList itemIds;
        for (const DispatchItem &item : group)
            itemIds << item.taskId;
        // The request names the group's first task and lists all its ids, that one included. If it
        // throws, the remaining groups are not sent.
        co_await writeCompletion(WriteRules::taskWrite(WriteRules::Ended::AccountSwitched),
                                 [&api, first, itemIds](QString sent) {
                                     return KelvraTasksAPI::dispatchTask(api, sent, first.taskId,
                                                                         first.assigneeId,
                                                                         first.dueAt, itemIds);
                                 });
        if (!alive)
            co_return;
    }
}
