#pragma once

#include "CancelToken.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class StoreContext;
struct KelvraTaskRecord;
struct ProjectPerson;
struct TaskDetailDraft;
struct TaskPatchReply;
struct TodayTask;
struct WriteRules;

// Writes and reads of single tasks: publication, creation and termination; the detail's draft,
// assignee, deadline and texts; one task read again; restore and trash.
class TaskOperations
{
public:
    explicit TaskOperations(StoreContext &context);

    QCoro::Task<void> publishTask(QString taskId, QList<QMap<QString, QString>> items,
                                  std::optional<qint64> expectedVersion);
    // The created tasks, linked to the projects. A project that has ended or a missing deadline
    // is refused before anything is sent.
    QCoro::Task<QList<TodayTask>> createTask(QString kind, QString projectId, QString assigneeId,
                                             QDateTime dueAt, QStringList titles,
                                             std::optional<QString> scriptUrl,
                                             std::optional<QString> publishUrl,
                                             std::optional<QString> parentId, QString remark);
    QCoro::Task<void> terminateTask(QString taskId, QString reason);

    // Sends the fields in which the drafts differ. A refusal of the session's token signs out.
    QCoro::Task<void> saveTaskDraft(QString taskId, TaskDetailDraft edited,
                                    TaskDetailDraft starting);
    QCoro::Task<void> assignTask(QString taskId, ProjectPerson person);
    QCoro::Task<void> updateTaskDueDate(QString taskId, QDateTime dueDate);
    // Only the given texts; a refused token is passed on without signing out.
    QCoro::Task<void> updateTaskTexts(QString taskId, std::optional<QString> content,
                                      std::optional<QString> caption, std::optional<QString> remark,
                                      qint64 expectedVersion);

    // Reads the task again and stores it unless the stored copy is newer; false when nothing
    // was stored.
    QCoro::Task<bool> reloadTask(QString taskId, CancelToken cancel = {});
    QCoro::Task<KelvraTaskRecord> fetchTaskRecord(QString taskId);
    QCoro::Task<QStringList> fetchTaskHistory(QString taskId);

    // Both fail with unauthorized when the session changes between or after their requests.
    QCoro::Task<void> restoreTasks(QStringList taskIds);
    QCoro::Task<void> moveTaskToTrash(QString taskId);

private:
    using RecordsRequest = std::function<QCoro::Task<QList<KelvraTaskRecord>>(QString token)>;
    // A task write whose answer is records merged as they come, with `rules`: the request, the
    // merge they make prepared beside the GUI thread, then the records applied in the frame.
    QCoro::Task<void> writeRecords(WriteRules rules, RecordsRequest send);
    using PatchRequest = std::function<QCoro::Task<TaskPatchReply>(QString token)>;
    using PatchOf = std::function<std::function<void(TodayTask &)>(const TaskPatchReply &reply)>;
    // A task write whose reply changes the held tasks `matches` names, with `rules`: the request,
    // the change `changeOf` makes of the reply prepared beside the GUI thread, then the tasks
    // patched in the frame and `check` of the reply, which may still fail the write.
    QCoro::Task<void> writePatch(WriteRules rules, PatchRequest send,
                                 std::function<bool(const TodayTask &)> matches, PatchOf changeOf,
                                 std::function<void(const TaskPatchReply &)> check = {});

    StoreContext &m_context;
};
