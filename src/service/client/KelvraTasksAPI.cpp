/*
 * Builds the paths and JSON bodies of the task operations, sends them through the `KelvraAPI`
 * passed in, and turns the answers into typed results. A call makes its path and body first,
 * suspends on the exchange, then parses the answer. The POST calls here throw an unconfirmed-reply
 * error when the record or list that should prove the change cannot be read, while the PATCH calls
 * hand the answer to `TaskPatchReply`. `trashTask` leaves its exchange to `sendTrashDeletion`.
 * Nothing is kept between calls, so a caller that wants an expected version sent has to supply it
 * each time.
 */
#include "KelvraTasksAPI.h"

#include "EditSubmissionReply.h"
#include "HistoryLineText.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "KelvraPerson.h"
#include "KelvraTaskRecord.h"
#include "StageCompletionRequest.h"
#include "TaskCompletionReply.h"
#include "TaskCreationRequest.h"
#include "TaskDetailDraft.h"
#include "TaskPatchReply.h"
#include "TaskTextsRequest.h"
#include "TrashDeletion.h"
#include <QDateTime>
#include <QJsonArray>

namespace {

// These limits go to `get` and `postJSON` with each call. The PATCH calls further down pass no
// limit of their own and take whatever `patchRequest` sets.
constexpr int taskWriteTimeoutSeconds = 45;
constexpr int taskReadTimeoutSeconds = 45;
constexpr int restoreTimeoutSeconds = 15;
constexpr int historyTimeoutSeconds = 20;

// QDateTime holds whole milliseconds, so the wire value needs no further rounding.
qint64 wireMilliseconds(const QDateTime &date)
{
    // Counts from the UTC epoch, so the same instant gives the same number whatever time zone the
    // `QDateTime` holds.
    return date.toMSecsSinceEpoch();
}

// Keeps the order and length of the list, duplicates included: three dates give three numbers, and
// an empty list gives an empty array. Callers that want the key left out must test for that before
// calling.
QJsonArray millisecondArray(const QList<QDateTime> &dates)
{
    QJsonArray array;
    for (const QDateTime &date : dates)
        array.append(wireMilliseconds(date));
    return array;
}

// Shared ending of the calls that answer with a finished task and a list: the two keys say where
// each sits in the answer. The throw leaves through the calling coroutine, so whoever awaits that
// coroutine receives it.
TaskCompletionReply confirmed(const QJsonObject &answer, const char *confirmationKey,
                              const char *itemsKey, const char *failureText)
{
    auto reply = TaskCompletionReply::fromJson(answer, QLatin1String(confirmationKey),
                                               QLatin1String(itemsKey));
    // The keys are plain ASCII and go through `QLatin1String`, but the failure text is Chinese and
    // has to be read as UTF-8.
    if (!reply)
        throw KelvraAPIError::unconfirmedReply(QString::fromUtf8(failureText));
    // `*reply` is an lvalue, so without the move the task and its list would be copied out of the
    // optional.
    return std::move(*reply);
}

} // namespace

namespace {

constexpr int createTimeoutSeconds = 45;
constexpr int terminateTimeoutSeconds = 15;
constexpr int stageTimeoutSeconds = 45;
constexpr int returnTimeoutSeconds = 15;

// GCC 12 cannot compile QStringLiteral inside a coroutine; texts and paths are built here.
KelvraAPIError unconfirmed(const char *text)
{
    // The literals passed in hold Chinese text, so they are decoded as UTF-8; a Latin-1 conversion
    // would turn every byte into a character of its own.
    return KelvraAPIError::unconfirmedReply(QString::fromUtf8(text));
}

// Only `Topic` is tested, so any other stage value takes the script path. A new stage needs its
// own branch here and in `completeStage`, which makes the same two-way choice for the list key and
// the error text.
QString stagePath(const QString &taskId, StageCompletionRequest::Stage stage)
{
    return KelvraTasksAPI::taskPath(taskId,
                                    stage == StageCompletionRequest::Stage::Topic
                                        ? QStringLiteral("/complete-topic")
                                        : QStringLiteral("/complete-script"));
}

// Body of a one-field PATCH. The version is added only when it is above zero: key "dueAt" with
// version 7 gives both "dueAt" and "expectedVersion": 7, while version 0, a negative one or none
// gives "dueAt" alone.
QJsonObject versionedBody(const char *key, const QJsonValue &value,
                          const std::optional<qint64> &version)
{
    QJsonObject body {{QLatin1String(key), value}};
    if (version && *version > 0)
        body.insert(QLatin1String("expectedVersion"), *version);
    return body;
}

// Unlike `versionedBody`, this sends any version it is given, 0 included; only `nullopt` leaves
// the key out. `terminateTask` passes `nullopt` and `returnScreen` passes a number.
QJsonObject reasonBody(const QString &reason, std::optional<qint64> expectedVersion)
{
    QJsonObject body {{QLatin1String("reason"), reason}};
    if (expectedVersion)
        body.insert(QLatin1String("expectedVersion"), *expectedVersion);
    return body;
}

} // namespace

namespace KelvraTasksAPI {

// Only the id is encoded. The suffix is appended as it stands and must bring its own slash: id
// "42" with "/trash" gives "app/tasks/42/trash", and with no suffix "app/tasks/42", the path used
// by `fetchTask` and the PATCH calls.
QString taskPath(const QString &taskId, const QString &suffix)
{
    return QStringLiteral("app/tasks/") + KelvraAPI::pathSegment(taskId) + suffix;
}

QCoro::Task<std::optional<KelvraPerson>> updateTaskAssignee(KelvraAPI api, QString token,
                                                            QString taskId, QString assigneeId,
                                                            std::optional<qint64> version,
                                                            CancelToken cancel)
{
    const TaskPatchReply reply
        = co_await patchTaskAssignee(api, token, taskId, assigneeId, version, cancel);
    // `first()` must not be called on an empty list, so an answer without assignees becomes
    // `nullopt`. That is not a failure: a failed exchange throws before this point.
    if (reply.assignees.isEmpty())
        co_return std::nullopt;
    co_return reply.assignees.first();
}

QCoro::Task<QDateTime> updateTaskDueAt(KelvraAPI api, QString token, QString taskId,
                                       QDateTime dueAt, std::optional<qint64> version,
                                       CancelToken cancel)
{
    const TaskPatchReply reply
        = co_await patchTaskDueAt(api, token, taskId, dueAt, version, cancel);
    // When the answer carries no deadline, the one that was requested is returned, so the caller
    // gets a value either way.
    co_return reply.dueAt.value_or(dueAt);
}

QCoro::Task<TaskCompletionReply> completeShoot(KelvraAPI api, QString token, QString taskId,
                                               QStringList assigneeIds, QStringList itemIds,
                                               QList<QDateTime> dueAts, QStringList titles,
                                               bool handoff, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/complete-shoot"));
    // "itemIds" and "handoff" are sent every time, "itemIds" even as an empty array.
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("handoff"), handoff}};
    // An empty list means no titles were given, and the key is left out rather than sent as an
    // empty array.
    if (!titles.isEmpty())
        body.insert(QLatin1String("titles"), QJsonArray::fromStringList(titles));
    // On a handoff the people and deadlines are dropped even if the caller filled them in. Without
    // one both keys are sent, empty or not.
    if (!handoff) {
        body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
        body.insert(QLatin1String("dueAts"), millisecondArray(dueAts));
    }
    const QJsonObject answer
        = co_await api.postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    // `QT_TRANSLATE_NOOP` only marks the text for the translation tools; what reaches `confirmed`
    // is still the Chinese source string.
    co_return confirmed(answer, "completed", "edits",
                        QT_TRANSLATE_NOOP("Kelvra", "拍摄完成未确认"));
}

QCoro::Task<EditSubmissionReply> submitEdit(KelvraAPI api, QString token, QString taskId,
                                            QStringList itemIds, std::optional<QDateTime> dueAt,
                                            std::optional<QList<QDateTime>> dueAts,
                                            QStringList covers, QStringList captions, bool handoff,
                                            CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/submit-edit"));
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("handoff"), handoff}};
    // The single deadline and the list are tested separately, so the body can hold either, both or
    // neither. With `dueAt` unset and two dates in `dueAts`, only "dueAts" is sent, holding two
    // numbers.
    if (dueAt)
        body.insert(QLatin1String("dueAt"), wireMilliseconds(*dueAt));
    // An optional that holds an empty list counts as no list at all.
    if (dueAts && !dueAts->isEmpty())
        body.insert(QLatin1String("dueAts"), millisecondArray(*dueAts));
    if (!covers.isEmpty())
        body.insert(QLatin1String("covers"), QJsonArray::fromStringList(covers));
    if (!captions.isEmpty())
        body.insert(QLatin1String("captions"), QJsonArray::fromStringList(captions));
    const QJsonObject answer
        = co_await api.postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    TaskCompletionReply reply
        = confirmed(answer, "submitted", "items", QT_TRANSLATE_NOOP("Kelvra", "交片未确认"));
    // The checked reply is taken apart and its task and items are moved, so `reply` must not be
    // read afterwards. An answer without a usable "reviewStatus" still succeeds and gets "审核中",
    // because the task and list have already confirmed the submission.
    co_return EditSubmissionReply {
        std::move(reply.task), std::move(reply.items),
        jsonText(answer.value(QLatin1String("reviewStatus"))).value_or(QStringLiteral("审核中"))};
}

QCoro::Task<TaskCompletionReply> passScreen(KelvraAPI api, QString token, QString taskId,
                                            std::optional<qint64> version, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/pass-screen"));
    // The version key is present even when the caller has none, in which case it is 0.
    // `versionedBody` would leave it out, so the two are not interchangeable.
    const QJsonObject body {{QLatin1String("expectedVersion"), version.value_or(0)}};
    const QJsonObject answer
        = co_await api.postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    co_return confirmed(answer, "completed", "items", QT_TRANSLATE_NOOP("Kelvra", "审核没有写上"));
}

QCoro::Task<TaskCompletionReply> dispatchTask(KelvraAPI api, QString token, QString taskId,
                                              QString assigneeId, QDateTime dueAt,
                                              QStringList itemIds, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/dispatch"));
    // All three fields go out as given; an empty `itemIds` is sent as an empty array, not omitted.
    const QJsonObject body {{QLatin1String("assigneeId"), assigneeId},
                            {QLatin1String("dueAt"), wireMilliseconds(dueAt)},
                            {QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)}};
    const QJsonObject answer
        = co_await api.postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    co_return confirmed(answer, "completed", "items", QT_TRANSLATE_NOOP("Kelvra", "派单未确认"));
}

QCoro::Task<KelvraTaskRecord> fetchTask(KelvraAPI api, QString token, QString taskId,
                                        CancelToken cancel)
{
    const QString path = taskPath(taskId);
    const QJsonObject answer = co_await api.get(path, token, {}, taskReadTimeoutSeconds, cancel);
    auto record = KelvraTaskRecord::fromJson(answer);
    // This is a read, so an unreadable record is reported as unavailable and not as an unconfirmed
    // change, which is the error the writes use.
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "找不到这条任务")));
    co_return std::move(*record);
}

QCoro::Task<QList<KelvraTaskRecord>> publishTask(KelvraAPI api, QString token, QString taskId,
                                                 QList<QMap<QString, QString>> items,
                                                 std::optional<qint64> version, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/publish"));
    QJsonArray itemArray;
    // One JSON object per map, in list order. The values stay strings, so a number held as "5" is
    // sent as the string "5". An empty map still adds an empty object, which keeps the array as
    // long as the list.
    for (const QMap<QString, QString> &item : items) {
        QJsonObject object;
        for (auto it = item.cbegin(); it != item.cend(); ++it)
            object.insert(it.key(), it.value());
        itemArray.append(object);
    }
    QJsonObject body {{QLatin1String("items"), itemArray}};
    // The version decides the kind of publish: with one, "direct" and "expectedVersion" are sent
    // together; without one, neither is. There is no zero check here, so a version of 0 still
    // counts as given.
    if (version) {
        body.insert(QLatin1String("direct"), true);
        body.insert(QLatin1String("expectedVersion"), *version);
    }
    const QJsonObject answer
        = co_await api.postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    QList<KelvraTaskRecord> published
        = KelvraTaskRecord::list(answer.value(QLatin1String("published")));
    // An exchange that succeeds but lists no published record is not taken as success, so the
    // returned list is never empty.
    if (published.isEmpty())
        throw KelvraAPIError::unconfirmedReply(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布未确认")));
    co_return published;
}

QCoro::Task<KelvraTaskRecord> restoreTask(KelvraAPI api, QString token, QString taskId,
                                          CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/restore"));
    // There is nothing to pass beyond the id in the path, so the body is an empty object. The
    // answer itself is read as the record, with no wrapping key.
    const QJsonObject answer
        = co_await api.postJSON(path, QJsonObject(), token, restoreTimeoutSeconds, cancel);
    auto record = KelvraTaskRecord::fromJson(answer);
    if (!record)
        throw KelvraAPIError::unconfirmedReply(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复未确认")));
    co_return std::move(*record);
}

QCoro::Task<void> trashTask(KelvraAPI api, QString token, QString taskId, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/trash"));
    // No record is read back here; a normal return from `sendTrashDeletion` is the only sign of
    // success.
    co_await sendTrashDeletion(api, path, token, cancel);
}

QCoro::Task<QStringList> fetchTaskHistory(KelvraAPI api, QString token, QString taskId,
                                          CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/history"));
    const QJsonObject answer = co_await api.get(path, token, {}, historyTimeoutSeconds, cancel);
    QStringList lines;
    // If `jsonObjectArray` yields nothing for "items", the result is an empty list and not an
    // error, so the caller cannot tell that case from a task without entries.
    if (const auto entries = jsonObjectArray(answer.value(QLatin1String("items")))) {
        for (const QJsonObject &entry : *entries)
            lines.append(historyLineText(entry));
    }
    co_return lines;
}

QCoro::Task<QList<KelvraTaskRecord>> createTask(KelvraAPI api, QString token,
                                                TaskCreationRequest request, CancelToken cancel)
{
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/tasks"), request.toJson(),
                                                     token, createTimeoutSeconds, cancel);
    QList<KelvraTaskRecord> records = KelvraTaskRecord::list(answer.value(QLatin1String("items")));
    // An empty list is treated as a failure, so a caller may use the first record without testing
    // for one.
    if (records.isEmpty())
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "添加未确认"));
    co_return records;
}

QCoro::Task<KelvraTaskRecord> terminateTask(KelvraAPI api, QString token, QString taskId,
                                            QString reason, CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/terminate"));
    // `nullopt` keeps "expectedVersion" out of the body, so the request states no version the task
    // should be at.
    const QJsonObject answer = co_await api.postJSON(path, reasonBody(reason, std::nullopt), token,
                                                     terminateTimeoutSeconds, cancel);
    auto record = KelvraTaskRecord::fromJson(answer);
    if (!record)
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "终止未确认"));
    co_return std::move(*record);
}

QCoro::Task<TaskCompletionReply> completeStage(KelvraAPI api, QString token, QString taskId,
                                               StageCompletionRequest request, CancelToken cancel)
{
    // Read once and used for both the list key and the error text below. A topic answer lists
    // "items", any other stage "shoots"; both carry the finished task under "completed".
    const bool topic = request.stage == StageCompletionRequest::Stage::Topic;
    const QString path = stagePath(taskId, request.stage);
    const QJsonObject answer
        = co_await api.postJSON(path, request.toJson(), token, stageTimeoutSeconds, cancel);
    auto reply = TaskCompletionReply::fromJson(answer, QLatin1String("completed"),
                                               QLatin1String(topic ? "items" : "shoots"));
    if (!reply)
        throw unconfirmed(topic ? QT_TRANSLATE_NOOP("Kelvra", "选题完成未确认")
                                : QT_TRANSLATE_NOOP("Kelvra", "脚本完成未确认"));
    co_return std::move(*reply);
}

QCoro::Task<KelvraTaskRecord> returnScreen(KelvraAPI api, QString token, QString taskId,
                                           QString reason, qint64 expectedVersion,
                                           CancelToken cancel)
{
    const QString path = taskPath(taskId, QStringLiteral("/return-screen"));
    const QJsonObject answer = co_await api.postJSON(path, reasonBody(reason, expectedVersion),
                                                     token, returnTimeoutSeconds, cancel);
    const QJsonValue completed = answer.value(QLatin1String("completed"));
    // `toObject()` gives an empty object for a value that is not one, so parsing cannot crash on a
    // missing "completed". The `isObject()` test below then rejects that case whatever the parser
    // made of the empty object.
    auto record = KelvraTaskRecord::fromJson(completed.toObject());
    if (!completed.isObject() || !record)
        throw unconfirmed(QT_TRANSLATE_NOOP("Kelvra", "退回结果尚未确认，请刷新核对"));
    co_return std::move(*record);
}

// The two drafts have the same type, so swapping them compiles. The edited one comes first and the
// starting one second, and `patchBody` receives them in that order.
QCoro::Task<TaskPatchReply> patchTaskDraft(KelvraAPI api, QString token, QString taskId,
                                           TaskDetailDraft edited, TaskDetailDraft starting,
                                           CancelToken cancel)
{
    const QString path = taskPath(taskId);
    // The inner `co_await` finishes first; if `send` throws, `fromJson` is not reached and the
    // exception goes to the awaiting caller.
    co_return TaskPatchReply::fromJson(
        co_await api.send(
            KelvraAPI::patchRequest(path, TaskDetailDraft::patchBody(edited, starting), token),
            cancel));
}

QCoro::Task<TaskPatchReply> patchTaskAssignee(KelvraAPI api, QString token, QString taskId,
                                              QString assigneeId, std::optional<qint64> version,
                                              CancelToken cancel)
{
    const QString path = taskPath(taskId);
    // `versionedBody` drops a version of 0 or less, so such a value makes an unversioned change.
    // `updateTaskAssignee` builds on this call and narrows the reply to one person.
    co_return TaskPatchReply::fromJson(
        co_await api.send(
            KelvraAPI::patchRequest(path, versionedBody("assigneeId", assigneeId, version), token),
            cancel));
}

QCoro::Task<TaskPatchReply> patchTaskDueAt(KelvraAPI api, QString token, QString taskId,
                                           QDateTime dueAt, std::optional<qint64> version,
                                           CancelToken cancel)
{
    const QString path = taskPath(taskId);
    // Uses the same conversion as `wireMilliseconds`, so a deadline has one form on the wire
    // whether it is patched here or sent with a POST.
    co_return TaskPatchReply::fromJson(co_await api.send(
        KelvraAPI::patchRequest(path, versionedBody("dueAt", dueAt.toMSecsSinceEpoch(), version),
                                token),
        cancel));
}

QCoro::Task<TaskPatchReply> patchTaskTexts(KelvraAPI api, QString token, QString taskId,
                                           TaskTextsRequest request, CancelToken cancel)
{
    const QString path = taskPath(taskId);
    // The body is exactly what the request produces; no version is added here.
    co_return TaskPatchReply::fromJson(
        co_await api.send(KelvraAPI::patchRequest(path, request.toJson(), token), cancel));
}

} // namespace KelvraTasksAPI
