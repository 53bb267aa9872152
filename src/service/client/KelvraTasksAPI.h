/*
 * Declares the coroutines that read, create, change and finish tasks, together with the path
 * helper they share. A caller passes its `KelvraAPI`, a token and, apart from `createTask`, a task
 * id, then awaits the typed result; failures arrive as exceptions at that await. The coroutines
 * take their arguments by value, because a reference could dangle once the call suspends and the
 * caller's temporaries are gone. The `patch…` calls return the whole reply, and the two `update…`
 * calls reduce it to one value.
 */
#pragma once

#include "CancelToken.h"
#include "KelvraAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

// Declarations are enough for the signatures below, but a source file that calls one of these
// functions must include the headers that define the types it passes or awaits.
class QDateTime;
struct EditSubmissionReply;
struct KelvraPerson;
struct KelvraTaskRecord;
struct TaskCompletionReply;
struct StageCompletionRequest;
struct TaskCreationRequest;
struct TaskDetailDraft;
struct TaskPatchReply;
struct TaskTextsRequest;

// Task operations on "app/tasks/<id>".
// Each is one exchange over `api`, which the call copies.
namespace KelvraTasksAPI {

// Gives the first assignee in the answer, or `nullopt` when it lists none.
QCoro::Task<std::optional<KelvraPerson>> updateTaskAssignee(KelvraAPI api, QString token,
                                                            QString taskId, QString assigneeId,
                                                            std::optional<qint64> version,
                                                            CancelToken cancel = {});
// Returns the deadline from the answer, or the requested one if the answer has none, so an equal
// value does not prove the server sent it back.
QCoro::Task<QDateTime> updateTaskDueAt(KelvraAPI api, QString token, QString taskId,
                                       QDateTime dueAt, std::optional<qint64> version,
                                       CancelToken cancel = {});
// `assigneeIds` and `dueAts` are used only when `handoff` is false. Throws "拍摄完成未确认" without a
// readable reply.
QCoro::Task<TaskCompletionReply> completeShoot(KelvraAPI api, QString token, QString taskId,
                                               QStringList assigneeIds, QStringList itemIds,
                                               QList<QDateTime> dueAts, QStringList titles,
                                               bool handoff, CancelToken cancel = {});
// `dueAt` and `dueAts` are independent of each other; empty lists other than `itemIds` are not
// sent. Throws "交片未确认" without a readable reply.
QCoro::Task<EditSubmissionReply> submitEdit(KelvraAPI api, QString token, QString taskId,
                                            QStringList itemIds, std::optional<QDateTime> dueAt,
                                            std::optional<QList<QDateTime>> dueAts,
                                            QStringList covers, QStringList captions, bool handoff,
                                            CancelToken cancel = {});
// Without a version, 0 is sent as the expected one. Throws "审核没有写上" when the answer does not
// confirm.
QCoro::Task<TaskCompletionReply> passScreen(KelvraAPI api, QString token, QString taskId,
                                            std::optional<qint64> version, CancelToken cancel = {});
// Throws "派单未确认" when the answer does not confirm.
QCoro::Task<TaskCompletionReply> dispatchTask(KelvraAPI api, QString token, QString taskId,
                                              QString assigneeId, QDateTime dueAt,
                                              QStringList itemIds, CancelToken cancel = {});
// Throws "找不到这条任务" when the answer holds no readable record.
QCoro::Task<KelvraTaskRecord> fetchTask(KelvraAPI api, QString token, QString taskId,
                                        CancelToken cancel = {});
// Giving a version turns this into a direct publish that also states that version. Throws "发布未确认"
// rather than return an empty list.
QCoro::Task<QList<KelvraTaskRecord>> publishTask(KelvraAPI api, QString token, QString taskId,
                                                 QList<QMap<QString, QString>> items,
                                                 std::optional<qint64> version,
                                                 CancelToken cancel = {});
// Throws "恢复未确认" when the answer holds no readable record.
QCoro::Task<KelvraTaskRecord> restoreTask(KelvraAPI api, QString token, QString taskId,
                                          CancelToken cancel = {});
// Runs the capability probe first.
QCoro::Task<void> trashTask(KelvraAPI api, QString token, QString taskId, CancelToken cancel = {});
// The task's history: one line per entry.
QCoro::Task<QStringList> fetchTaskHistory(KelvraAPI api, QString token, QString taskId,
                                          CancelToken cancel = {});
// "添加未确认" unless the answer lists the created tasks.
QCoro::Task<QList<KelvraTaskRecord>>
createTask(KelvraAPI api, QString token, TaskCreationRequest request, CancelToken cancel = {});
// "终止未确认" without the terminated record.
QCoro::Task<KelvraTaskRecord> terminateTask(KelvraAPI api, QString token, QString taskId,
                                            QString reason, CancelToken cancel = {});
// The stage in the request picks the path, the list read from the answer and the error text.
QCoro::Task<TaskCompletionReply> completeStage(KelvraAPI api, QString token, QString taskId,
                                               StageCompletionRequest request,
                                               CancelToken cancel = {});
// "退回结果尚未确认，请刷新核对" without the returned record.
QCoro::Task<KelvraTaskRecord> returnScreen(KelvraAPI api, QString token, QString taskId,
                                           QString reason, qint64 expectedVersion,
                                           CancelToken cancel = {});
// PATCH "app/tasks/<id>" with the fields in which the drafts differ, the person, the
// deadline or the texts; the answer's top-level fields.
QCoro::Task<TaskPatchReply> patchTaskDraft(KelvraAPI api, QString token, QString taskId,
                                           TaskDetailDraft edited, TaskDetailDraft starting,
                                           CancelToken cancel = {});
// A version of 0 or less counts as none.
QCoro::Task<TaskPatchReply> patchTaskAssignee(KelvraAPI api, QString token, QString taskId,
                                              QString assigneeId, std::optional<qint64> version,
                                              CancelToken cancel = {});
// The deadline travels as milliseconds since the epoch; the version follows the same rule as for
// the assignee.
QCoro::Task<TaskPatchReply> patchTaskDueAt(KelvraAPI api, QString token, QString taskId,
                                           QDateTime dueAt, std::optional<qint64> version,
                                           CancelToken cancel = {});
// Takes no separate version; the body comes from the request alone.
QCoro::Task<TaskPatchReply> patchTaskTexts(KelvraAPI api, QString token, QString taskId,
                                           TaskTextsRequest request, CancelToken cancel = {});
// "app/tasks/" + the id as one path segment + suffix.
QString taskPath(const QString &taskId, const QString &suffix = {});

} // namespace KelvraTasksAPI
