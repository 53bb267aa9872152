/*
 * Reads single tasks and their history and drives the steps of a task: shoot completion, edit
 * submission, screening, dispatch, publishing, restoring and trashing. A step posts to a suffix of
 * the task path, and its answer must contain a readable result or an unavailable error is thrown;
 * four of the steps share the confirmed helper for this. The assignee and due-time updates are
 * thin wrappers that await the patch methods and reduce their reply to one value. Dates cross the
 * wire as milliseconds since the epoch.
 */
#include "EditSubmissionReply.h"
#include "HistoryLineText.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraPerson.h"
#include "KelvraTaskRecord.h"
#include "TaskCompletionReply.h"
#include "TaskPatchReply.h"
#include "TrashDeletion.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

constexpr int taskWriteTimeoutSeconds = 45;
constexpr int taskReadTimeoutSeconds = 45;
constexpr int restoreTimeoutSeconds = 15;
constexpr int historyTimeoutSeconds = 20;

// QDateTime holds whole milliseconds, so the wire value needs no further rounding.
qint64 wireMilliseconds(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

// Keeps order and duplicates, so a position in the result matches the same position in the input.
// Times of one and two seconds after the epoch give [1000, 2000], and an empty list gives an empty
// array.
QJsonArray millisecondArray(const QList<QDateTime> &dates)
{
    QJsonArray array;
    for (const QDateTime &date : dates)
        array.append(wireMilliseconds(date));
    return array;
}

// The keys differ per step, so the caller names both the one that holds the confirmed task and the
// one that holds the items. The failure text must already be marked with QT_TRANSLATE_NOOP at the
// call, because here it is just a pointer.
TaskCompletionReply confirmed(const QJsonObject &answer, const char *confirmationKey,
                              const char *itemsKey, const char *failureText)
{
    auto reply = TaskCompletionReply::fromJson(answer, QLatin1String(confirmationKey),
                                               QLatin1String(itemsKey));
    if (!reply)
        throw KelvraAPIError::unavailable(QString::fromUtf8(failureText));
    return std::move(*reply);
}

} // namespace

// The suffix is appended as it is and must bring its own leading slash: "/publish" gives
// app/tasks/<id>/publish. The id alone goes through pathSegment, so the slash in the suffix is
// kept.
QString KelvraAPI::taskPath(const QString &taskId, const QString &suffix)
{
    return QStringLiteral("app/tasks/") + pathSegment(taskId) + suffix;
}

QCoro::Task<std::optional<KelvraPerson>>
KelvraAPI::updateTaskAssignee(QString token, QString taskId, QString assigneeId,
                              std::optional<qint64> version, CancelToken cancel) const
{
    const TaskPatchReply reply
        = co_await patchTaskAssignee(token, taskId, assigneeId, version, cancel);
    // An empty list means that the reply names nobody, and it is returned as nullopt, not as an
    // error. The test also guards first(), which requires a non-empty list.
    if (reply.assignees.isEmpty())
        co_return std::nullopt;
    co_return reply.assignees.first();
}

QCoro::Task<QDateTime> KelvraAPI::updateTaskDueAt(QString token, QString taskId, QDateTime dueAt,
                                                  std::optional<qint64> version,
                                                  CancelToken cancel) const
{
    const TaskPatchReply reply = co_await patchTaskDueAt(token, taskId, dueAt, version, cancel);
    // When the reply carries no due time, the requested one is returned, so the result alone
    // doesn't show whether the server confirmed the date.
    co_return reply.dueAt.value_or(dueAt);
}

QCoro::Task<TaskCompletionReply>
KelvraAPI::completeShoot(QString token, QString taskId, QStringList assigneeIds,
                         QStringList itemIds, QList<QDateTime> dueAts, QStringList titles,
                         bool handoff, CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/complete-shoot"));
    // The item ids and the handoff flag are always sent, even when the id list is empty; the
    // fields below depend on the arguments.
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("handoff"), handoff}};
    if (!titles.isEmpty())
        body.insert(QLatin1String("titles"), QJsonArray::fromStringList(titles));
    // On a handoff, assigneeIds and dueAts are ignored and stay out of the body, even if the
    // caller filled them. Otherwise both are sent, empty or not, while titles follow their own
    // rule above.
    if (!handoff) {
        body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
        body.insert(QLatin1String("dueAts"), millisecondArray(dueAts));
    }
    const QJsonObject answer
        = co_await postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    co_return confirmed(answer, "completed", "edits",
                        QT_TRANSLATE_NOOP("Kelvra", "拍摄完成未确认"));
}

QCoro::Task<EditSubmissionReply> KelvraAPI::submitEdit(QString token, QString taskId,
                                                       QStringList itemIds,
                                                       std::optional<QDateTime> dueAt,
                                                       std::optional<QList<QDateTime>> dueAts,
                                                       QStringList covers, QStringList captions,
                                                       bool handoff, CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/submit-edit"));
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("handoff"), handoff}};
    // The single and the listed due times are independent, so both can be sent together. Absent
    // and empty dueAts are treated alike, and empty covers or captions are left out as well, so
    // this call can't be used to send an empty list for them.
    if (dueAt)
        body.insert(QLatin1String("dueAt"), wireMilliseconds(*dueAt));
    if (dueAts && !dueAts->isEmpty())
        body.insert(QLatin1String("dueAts"), millisecondArray(*dueAts));
    if (!covers.isEmpty())
        body.insert(QLatin1String("covers"), QJsonArray::fromStringList(covers));
    if (!captions.isEmpty())
        body.insert(QLatin1String("captions"), QJsonArray::fromStringList(captions));
    const QJsonObject answer
        = co_await postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    // The confirmation comes first, so a missing task throws before the review status is looked
    // at. The answer is only read by the helper and is still intact for that lookup.
    TaskCompletionReply reply
        = confirmed(answer, "submitted", "items", QT_TRANSLATE_NOOP("Kelvra", "交片未确认"));
    // Task and items are moved out of the local reply, which isn't used afterwards. A missing
    // review status becomes "审核中", so the caller always has a text to work with.
    co_return EditSubmissionReply {
        std::move(reply.task), std::move(reply.items),
        jsonText(answer.value(QLatin1String("reviewStatus"))).value_or(QStringLiteral("审核中"))};
}

QCoro::Task<TaskCompletionReply> KelvraAPI::passScreen(QString token, QString taskId,
                                                       std::optional<qint64> version,
                                                       CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/pass-screen"));
    // The key is always present here: without a version it is sent as 0, whereas versionedBody
    // would leave it out.
    const QJsonObject body {{QLatin1String("expectedVersion"), version.value_or(0)}};
    const QJsonObject answer
        = co_await postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    co_return confirmed(answer, "completed", "items", QT_TRANSLATE_NOOP("Kelvra", "审核没有写上"));
}

QCoro::Task<TaskCompletionReply> KelvraAPI::dispatchTask(QString token, QString taskId,
                                                         QString assigneeId, QDateTime dueAt,
                                                         QStringList itemIds,
                                                         CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/dispatch"));
    // All three fields are sent whatever they hold, so an empty id list goes out as an empty
    // array.
    const QJsonObject body {{QLatin1String("assigneeId"), assigneeId},
                            {QLatin1String("dueAt"), wireMilliseconds(dueAt)},
                            {QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)}};
    const QJsonObject answer
        = co_await postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    co_return confirmed(answer, "completed", "items", QT_TRANSLATE_NOOP("Kelvra", "派单未确认"));
}

QCoro::Task<KelvraTaskRecord> KelvraAPI::fetchTask(QString token, QString taskId,
                                                   CancelToken cancel) const
{
    const QString path = taskPath(taskId);
    const QJsonObject answer = co_await get(path, token, {}, taskReadTimeoutSeconds, cancel);
    auto record = KelvraTaskRecord::fromJson(answer);
    // An answer that can't be read as a task gives the same not-found text as a task that isn't
    // there.
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "找不到这条任务")));
    co_return std::move(*record);
}

QCoro::Task<QList<KelvraTaskRecord>> KelvraAPI::publishTask(QString token, QString taskId,
                                                            QList<QMap<QString, QString>> items,
                                                            std::optional<qint64> version,
                                                            CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/publish"));
    QJsonArray itemArray;
    // Each map becomes one JSON object with string values, and the objects keep the order of the
    // list. An empty map still adds an empty object, so the array has as many entries as there are
    // items.
    for (const QMap<QString, QString> &item : items) {
        QJsonObject object;
        for (auto it = item.cbegin(); it != item.cend(); ++it)
            object.insert(it.key(), it.value());
        itemArray.append(object);
    }
    QJsonObject body {{QLatin1String("items"), itemArray}};
    // A version switches to direct publishing: direct and expectedVersion are sent together or not
    // at all. A version of 0 counts as given, since only its presence is tested.
    if (version) {
        body.insert(QLatin1String("direct"), true);
        body.insert(QLatin1String("expectedVersion"), *version);
    }
    const QJsonObject answer
        = co_await postJSON(path, body, token, taskWriteTimeoutSeconds, cancel);
    QList<KelvraTaskRecord> published
        = KelvraTaskRecord::list(answer.value(QLatin1String("published")));
    // One readable record is enough to count as published. Compare the returned list with the
    // items sent if each one matters.
    if (published.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布未确认")));
    co_return published;
}

QCoro::Task<KelvraTaskRecord> KelvraAPI::restoreTask(QString token, QString taskId,
                                                     CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/restore"));
    // The task is identified by the path alone, so the body is an empty object.
    const QJsonObject answer
        = co_await postJSON(path, QJsonObject(), token, restoreTimeoutSeconds, cancel);
    auto record = KelvraTaskRecord::fromJson(answer);
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "恢复未确认")));
    co_return std::move(*record);
}

QCoro::Task<void> KelvraAPI::trashTask(QString token, QString taskId, CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/trash"));
    // Uses the same helper as the project, customer and video trash calls, so a change to that
    // helper reaches all of them.
    co_await sendTrashDeletion(*this, path, token, cancel);
}

QCoro::Task<QStringList> KelvraAPI::fetchTaskHistory(QString token, QString taskId,
                                                     CancelToken cancel) const
{
    const QString path = taskPath(taskId, QStringLiteral("/history"));
    const QJsonObject answer = co_await get(path, token, {}, historyTimeoutSeconds, cancel);
    QStringList lines;
    // If "items" can't be read as an array of objects, the condition fails and an empty list is
    // returned without an exception. The caller therefore can't tell that case from a task with no
    // history.
    if (const auto entries = jsonObjectArray(answer.value(QLatin1String("items")))) {
        for (const QJsonObject &entry : *entries)
            lines.append(historyLineText(entry));
    }
    co_return lines;
}
