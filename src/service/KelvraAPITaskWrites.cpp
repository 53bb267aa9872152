/*
 * Performs task writes: creation, termination, stage completion, screen return and field patches.
 * A method builds its path and body through the helpers, awaits one POST or PATCH and turns the
 * answer into records or a reply. The POST methods throw when the answer holds no readable
 * confirmation, whereas the PATCH methods hand it straight to TaskPatchReply::fromJson. The
 * patches share the bare task path, so the body alone decides what changes. Nothing is retried
 * here, and an unconfirmed error doesn't prove that the write failed to take effect.
 */
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "StageCompletionRequest.h"
#include "TaskCompletionReply.h"
#include "TaskCreationRequest.h"
#include "TaskDetailDraft.h"
#include "TaskPatchReply.h"
#include "TaskTextsRequest.h"

#include <QDateTime>

namespace {

constexpr int createTimeoutSeconds = 45;
constexpr int terminateTimeoutSeconds = 15;
constexpr int stageTimeoutSeconds = 45;
constexpr int returnTimeoutSeconds = 15;

// GCC 12 cannot compile QStringLiteral inside a coroutine; texts and paths are built here.
KelvraAPIError unconfirmed(const char *text)
{
    return KelvraAPIError::unavailable(QString::fromUtf8(text));
}

// Topic is the only stage tested for; any other value takes the script path. A new stage would
// need its own case here and in completeStage.
QString stagePath(const QString &taskId, StageCompletionRequest::Stage stage)
{
    return KelvraAPI::taskPath(taskId,
                               stage == StageCompletionRequest::Stage::Topic
                                   ? QStringLiteral("/complete-topic")
                                   : QStringLiteral("/complete-script"));
}

QJsonObject versionedBody(const char *key, const QJsonValue &value,
                          const std::optional<qint64> &version)
{
    QJsonObject body {{QLatin1String(key), value}};
    // A version that is absent or not positive is left out: 7 is sent as expectedVersion, while 0,
    // -1 and nullopt send only the field itself.
    if (version && *version > 0)
        body.insert(QLatin1String("expectedVersion"), *version);
    return body;
}

QJsonObject reasonBody(const QString &reason, std::optional<qint64> expectedVersion)
{
    QJsonObject body {{QLatin1String("reason"), reason}};
    // Unlike versionedBody, this sends whatever version is given, 0 included. Only nullopt leaves
    // the key out, which is how terminateTask sends a reason alone.
    if (expectedVersion)
        body.insert(QLatin1String("expectedVersion"), *expectedVersion);
    return body;
}

} // namespace

QCoro::Task<QList<KelvraTaskRecord>>
KelvraAPI::createTask(QString token, TaskCreationRequest request, CancelToken cancel) const
{
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/tasks"), request.toJson(),
                                                 token, createTimeoutSeconds, cancel);
    // One request can produce several tasks, so the answer is read as a list. An empty one is
    // treated as an unconfirmed creation, which means a returned list has at least one record.
    QList<KelvraTaskRecord> records = KelvraTaskRecord::list(answer.value(QLatin1String("items")));
    if (records.isEmpty())
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "添加未确认"));
    co_return records;
}

QCoro::Task<KelvraTaskRecord> KelvraAPI::terminateTask(QString token, QString taskId,
                                                       QString reason, CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/terminate"));
    const QJsonObject answer = co_await postJSON(path, reasonBody(reason, std::nullopt), token,
                                                 terminateTimeoutSeconds, cancel);
    // The terminated task is read from the root of the answer, while returnScreen finds its task
    // under "completed".
    auto record = KelvraTaskRecord::fromJson(answer);
    if (!record)
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "终止未确认"));
    co_return std::move(*record);
}

QCoro::Task<TaskCompletionReply> KelvraAPI::completeStage(QString token, QString taskId,
                                                          StageCompletionRequest request,
                                                          CancelToken cancel) const
{
    // The stage decides three things that must stay in step: Topic posts to /complete-topic, reads
    // "items" and fails with the topic text; otherwise the path is /complete-script, the key is
    // "shoots" and the script text is used.
    const bool topic = request.stage == StageCompletionRequest::Stage::Topic;
    const QString path = stagePath(taskId, request.stage);
    const QJsonObject answer
        = co_await postJSON(path, request.toJson(), token, stageTimeoutSeconds, cancel);
    auto reply = TaskCompletionReply::fromJson(answer, QLatin1String("completed"),
                                               QLatin1String(topic ? "items" : "shoots"));
    // Both branches keep their text inside QT_TRANSLATE_NOOP, since the extraction tool finds
    // literals and not a variable chosen at run time.
    if (!reply)
        throw unconfirmed(topic ? QT_TRANSLATE_NOOP("Kelvra", "选题完成未确认")
                                : QT_TRANSLATE_NOOP("Kelvra", "脚本完成未确认"));
    co_return std::move(*reply);
}

QCoro::Task<KelvraTaskRecord> KelvraAPI::returnScreen(QString token, QString taskId, QString reason,
                                                      qint64 expectedVersion,
                                                      CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/return-screen"));
    const QJsonObject answer = co_await postJSON(path, reasonBody(reason, expectedVersion), token,
                                                 returnTimeoutSeconds, cancel);
    const QJsonValue completed = answer.value(QLatin1String("completed"));
    // toObject yields an empty object for a value of another type, so this line can run before the
    // type is known. The isObject test below then rejects such an answer whatever fromJson made of
    // the empty object.
    auto record = KelvraTaskRecord::fromJson(completed.toObject());
    if (!completed.isObject() || !record)
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "退回结果尚未确认，请刷新核对"));
    co_return std::move(*record);
}

QCoro::Task<TaskPatchReply> KelvraAPI::patchTaskDraft(QString token, QString taskId,
                                                      TaskDetailDraft edited,
                                                      TaskDetailDraft starting,
                                                      CancelToken cancel) const
{
    const QString path = taskPath(taskId);
    // Both drafts have the same type, so swapping them would still compile: the edited one comes
    // first and the one editing started from comes second.
    co_return TaskPatchReply::fromJson(
        co_await patchJSON(path, TaskDetailDraft::patchBody(edited, starting), token, cancel));
}

QCoro::Task<TaskPatchReply> KelvraAPI::patchTaskAssignee(QString token, QString taskId,
                                                         QString assigneeId,
                                                         std::optional<qint64> version,
                                                         CancelToken cancel) const
{
    const QString path = taskPath(taskId);
    // The full reply is returned, including its list of assignees; updateTaskAssignee reduces it
    // to the first one.
    co_return TaskPatchReply::fromJson(
        co_await patchJSON(path, versionedBody("assigneeId", assigneeId, version), token, cancel));
}

QCoro::Task<TaskPatchReply> KelvraAPI::patchTaskDueAt(QString token, QString taskId,
                                                      QDateTime dueAt,
                                                      std::optional<qint64> version,
                                                      CancelToken cancel) const
{
    const QString path = taskPath(taskId);
    // The due time is sent as milliseconds since the epoch in UTC, so one second after the epoch
    // goes out as 1000, whatever time zone the QDateTime carries.
    co_return TaskPatchReply::fromJson(co_await patchJSON(
        path, versionedBody("dueAt", dueAt.toMSecsSinceEpoch(), version), token, cancel));
}

QCoro::Task<TaskPatchReply> KelvraAPI::patchTaskTexts(QString token, QString taskId,
                                                      TaskTextsRequest request,
                                                      CancelToken cancel) const
{
    const QString path = taskPath(taskId);
    // This method takes no version of its own, so the body is exactly what the request's toJson
    // produces.
    co_return TaskPatchReply::fromJson(co_await patchJSON(path, request.toJson(), token, cancel));
}
