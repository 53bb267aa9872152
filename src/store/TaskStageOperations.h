#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct TaskCompletionReply;
struct WriteRules;

// The stage steps of a task: completions (a handoff passes the stage on without the next stage's
// people and dates), the review's pass and return, and dispatch.
class TaskStageOperations
{
public:
    explicit TaskStageOperations(StoreContext &context);

    QCoro::Task<void> completeTopic(QString taskId, QStringList itemIds, QDateTime dueAt,
                                    QList<QDateTime> dueAts, QStringList assigneeIds,
                                    QStringList titles, bool handoff);
    QCoro::Task<void> completeScript(QString taskId, QStringList itemIds, QStringList assigneeIds,
                                     QDateTime dueAt, QList<QDateTime> dueAts, QString scriptUrl,
                                     QStringList titles, bool handoff);
    QCoro::Task<void> completeShoot(QString taskId, QStringList assigneeIds, QStringList itemIds,
                                    QList<QDateTime> dueAts, QStringList titles, bool handoff);
    QCoro::Task<void> submitEdit(QString taskId, QStringList itemIds,
                                 std::optional<QDateTime> dueAt,
                                 std::optional<QList<QDateTime>> dueAts, QStringList covers,
                                 QStringList captions, bool handoff);

    // With useStoredVersion the stored task's version is sent instead of expectedVersion.
    QCoro::Task<void> passScreen(QString taskId, qint64 expectedVersion, bool useStoredVersion);
    // A refused token is passed on: a return never signs out.
    QCoro::Task<void> returnScreen(QString taskId, QString reason, qint64 expectedVersion);

    // Items of the same person and deadline go in one request, groups one by one.
    struct DispatchItem
    {
        QString taskId;
        QString assigneeId;
        QDateTime dueAt;
    };
    QCoro::Task<void> dispatchTask(QList<DispatchItem> items);
    static bool dispatchGroupMatches(const DispatchItem &first, const DispatchItem &item);

private:
    using CompletionRequest = std::function<QCoro::Task<TaskCompletionReply>(QString token)>;
    // One completion inside the write frame: the request, then the merge while the reply is
    // still this account's.
    QCoro::Task<void> completeStage(CompletionRequest send);
    // A completion's write with `rules`: the request, the merge its reply makes prepared beside
    // the GUI thread, then that reply applied in the frame (the prepared merge taken while the
    // store's tasks are those it read).
    QCoro::Task<void> writeCompletion(WriteRules rules, CompletionRequest send);

    StoreContext &m_context;
};
