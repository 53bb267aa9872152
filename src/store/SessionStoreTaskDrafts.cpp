/*
 * Saves edits to an existing task by patching it on the service and then folding the answer into
 * the cached list. The methods share one path: take the token, send the patch, check after the
 * suspension that the store and session are still the same, change a copy of the list inside a
 * ChangeBatch, put the copy back and announce it. They differ in how they treat a refused token, a
 * switched account and the expected version. A full draft and a text edit also schedule a pull
 * after success.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAPIError.h"
#include "TaskPatchReply.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Versions of zero or less count as unknown, just like a task missing from the index. A cached
// version 7 gives 7, while 0 gives an empty result and the request goes out without an expected
// version.
std::optional<qint64> knownVersion(const TaskIdIndex &remoteById, const QString &id)
{
    const TodayTask *found = remoteById.find(id);
    if (!found || found->version <= 0)
        return std::nullopt;
    return found->version;
}

// With no version the key is left out altogether instead of being sent as null.
void insertExpectedVersion(QJsonObject &body, const std::optional<qint64> &version)
{
    if (version)
        body.insert(QLatin1String("expectedVersion"), *version);
}

// With byServerId set, an entry whose own id differs still matches through its server id. Several
// entries can match one id this way, so the loops that use this test go on after the first hit.
bool namesTask(const TodayTask &task, const QString &taskId, bool byServerId)
{
    return task.id == taskId || (byServerId && task.serverId() == taskId);
}

} // namespace

QCoro::Task<void> SessionStore::saveTaskDraft(QString taskId, TaskDetailDraft edited,
                                              TaskDetailDraft starting)
{
    QPointer<SessionStore> self(this);
    // A refused token signs out only while it is still the session's; without a session at the
    // start nothing was sent and the half-made state is cleared.
    const std::optional<QString> sentToken = m_sessionToken;
    try {
        co_await performWrite([this, &taskId, &edited, &starting]() {
            return sendTaskDraft(taskId, edited, starting);
        });
    } catch (const KelvraAPIError &error) {
        if (error.kind() != KelvraAPIError::Kind::Unauthorized)
            throw;
        // The guarded pointer is tested before the member is read. If token A was sent and the
        // session now holds B, the refusal concerns A and the new session stays.
        if (self && (!sentToken || m_sessionToken == sentToken))
            clearSession();
        throw KelvraAPIError::unauthorized();
    }
    // Reached only when the draft was sent and merged without an error.
    if (self)
        schedulePullAfterWrite();
}

QCoro::Task<void> SessionStore::sendTaskDraft(QString taskId, TaskDetailDraft edited,
                                              TaskDetailDraft starting)
{
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    const QJsonObject body = TaskDetailDraft::patchBody(edited, starting);
    const QJsonObject answer = co_await m_api.patchJSON(KelvraAPI::taskPath(taskId), body, token);
    const TaskPatchReply reply = TaskPatchReply::fromJson(answer);
    // A switched account is an error here, so the editor is not told that the draft was saved.
    // sendTaskAssignee and updateTaskDueDate return quietly in the same case.
    if (!self || !isCurrentAccount(token))
        throw accountSwitchedError();

    // Stays open until the function ends, so both the new list and its announcement fall inside
    // the batch, even when the deadline check at the end throws.
    ChangeBatch batch(this);
    // Points into the member itself and is null without an account. It may be used only because
    // nothing suspends between here and the end of the loop.
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    // The service's deadline wins over the draft's. If neither has one, the cached deadline is
    // cleared.
    const std::optional<QDateTime> dueDate = reply.dueAt ? reply.dueAt : edited.dueAt;
    // Changes go to a copy, so the member keeps its old contents until the finished list is
    // assigned in one step.
    QList<TodayTask> tasks = m_remoteTasks;
    for (TodayTask &task : tasks) {
        if (!namesTask(task, taskId, true))
            continue;
        // Where the answer repeats a field, its value wins, since the service may have adjusted
        // the text. The remark and the publish address are taken from the draft alone.
        task.note = reply.title.value_or(edited.title);
        task.taskRemark = edited.remark;
        task.scriptUrl = reply.scriptUrl.value_or(edited.scriptUrl);
        task.caption = reply.caption.value_or(edited.caption);
        task.coverURL = reply.coverURL.value_or(edited.cover);
        task.publishUrl = edited.publishUrl;
        task.stationCircled = reply.stationCircled.value_or(edited.circled);
        task.dueDate = dueDate;
        if (dueDate)
            task.deliveryTime = DateTexts::chineseRelativeDateTimeText(*dueDate, *m_clock);
        // An empty id must give an empty list; a list holding one empty string would look like an
        // assigned task.
        task.assigneeIds
            = edited.assigneeId.isEmpty() ? QStringList() : QStringList {edited.assigneeId};
        // An answer without assignees leaves the cached name and avatar as they were, while the id
        // above already follows the draft.
        if (!reply.assignees.isEmpty()) {
            const KelvraPerson &first = reply.assignees.first();
            task.assigneeName = first.name;
            task.assigneeAvatarUrl = first.avatarUrl;
            task.assigneeAvatarColor = first.avatarColor;
        }
        if (reply.reviewStatus)
            task.reviewStatus = reply.reviewStatus;
        // A reply without a version keeps the known one, so the next save still sends it.
        if (reply.version)
            task.version = *reply.version;
        // Has to come after the assignee fields are set, because it works on the task as it stands
        // and returns the adjusted one.
        task = task.applyingAccountAvatar(account);
    }
    m_remoteTasks = tasks;
    tasksDidChange();
    // The other fields are saved, but a service that kept the deadline the member removed must
    // not be reported as having saved the draft.
    if (!edited.dueAt && starting.dueAt && reply.dueAt)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间未能移除，请重试")));
}

QCoro::Task<void> SessionStore::assignTask(QString taskId, ProjectPerson person)
{
    co_await runWrite([&]() { return sendTaskAssignee(taskId, person); });
}

QCoro::Task<void> SessionStore::sendTaskAssignee(QString taskId, ProjectPerson person)
{
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    // A person without an id cannot be sent; this is a choice to correct, not a lost answer.
    if (person.id.value_or(QString()).isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人")));
    QJsonObject body {{QLatin1String("assigneeId"), *person.id}};
    // Read from the index just before sending, so the request carries the version known at that
    // moment.
    insertExpectedVersion(body, knownVersion(m_remoteById, taskId));
    TaskPatchReply reply;
    try {
        reply = TaskPatchReply::fromJson(
            co_await m_api.patchJSON(KelvraAPI::taskPath(taskId), body, token));
    } catch (const KelvraAPIError &error) {
        if (self)
            signOutIfRefused(error, token);
        throw;
    }
    // Starts from the person the member chose and lets the answer override it. The name is always
    // replaced, but an id, avatar address or colour only when the answer has one, so a sparse
    // answer does not wipe out known details.
    ProjectPerson recorded = person;
    if (!reply.assignees.isEmpty()) {
        const KelvraPerson &returned = reply.assignees.first();
        recorded.name = returned.name;
        if (returned.id)
            recorded.id = returned.id;
        if (returned.avatarUrl)
            recorded.avatarUrl = returned.avatarUrl;
        if (!returned.avatarColor.isEmpty())
            recorded.avatarColor = returned.avatarColor;
    }
    // The assignment has already been made on the service, so only the local merge is skipped.
    if (!self || !isCurrentAccount(token))
        co_return;

    ChangeBatch batch(this);
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    QList<TodayTask> tasks = m_remoteTasks;
    for (TodayTask &task : tasks) {
        // Matches by the entry's own id only; an entry that shares just the server id keeps its
        // assignee.
        if (!namesTask(task, taskId, false))
            continue;
        task.assigneeName = recorded.name;
        task.assigneeAvatarUrl = recorded.avatarUrl;
        task.assigneeAvatarColor = recorded.avatarColor;
        task.assigneeIds = QStringList {recorded.id.value_or(QString())};
        // The write raised the service's version; the next save must send the new one.
        if (reply.version)
            task.version = *reply.version;
        task = task.applyingAccountAvatar(account);
    }
    m_remoteTasks = tasks;
    tasksDidChange();
}

QCoro::Task<void> SessionStore::updateTaskDueDate(QString taskId, QDateTime dueDate)
{
    // This lambda is itself a coroutine and reaches its captures through the closure after each
    // suspension. The parameters it refers to stay alive because the outer coroutine waits here
    // until the write is done.
    co_await runWrite([this, &taskId, &dueDate]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        QJsonObject body {{QLatin1String("dueAt"), dueDate.toMSecsSinceEpoch()}};
        insertExpectedVersion(body, knownVersion(m_remoteById, taskId));
        TaskPatchReply reply;
        try {
            reply = TaskPatchReply::fromJson(
                co_await m_api.patchJSON(KelvraAPI::taskPath(taskId), body, token));
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        // The date the service confirmed replaces the requested one, and both the deadline and its
        // display text are derived from it so that they agree.
        const QDateTime confirmed = reply.dueAt.value_or(dueDate);
        if (!self || !isCurrentAccount(token))
            co_return;
        ChangeBatch batch(this);
        QList<TodayTask> tasks = m_remoteTasks;
        for (TodayTask &task : tasks) {
            if (!namesTask(task, taskId, true))
                continue;
            task.dueDate = confirmed;
            task.deliveryTime = DateTexts::chineseRelativeDateTimeText(confirmed, *m_clock);
            if (reply.version)
                task.version = *reply.version;
        }
        m_remoteTasks = tasks;
        tasksDidChange();
    });
}

// An empty optional means the field is unchanged and stays out of the body, whereas an empty
// string is sent as a new value. The expected version comes from the caller, not from the index,
// and is sent only when above zero.
QCoro::Task<void> SessionStore::updateTaskTexts(QString taskId, std::optional<QString> content,
                                                std::optional<QString> caption,
                                                std::optional<QString> remark,
                                                qint64 expectedVersion)
{
    // Returns before a token is required, so a call with nothing to change succeeds even without a
    // session.
    if (!content && !caption && !remark)
        co_return;
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    QJsonObject body;
    if (expectedVersion > 0)
        body.insert(QLatin1String("expectedVersion"), expectedVersion);
    if (content)
        body.insert(QLatin1String("content"), *content);
    if (remark)
        body.insert(QLatin1String("remark"), *remark);
    if (caption)
        body.insert(QLatin1String("caption"), *caption);
    // A refused token is passed on without signing out: the page decides.
    const QJsonObject answer = co_await m_api.patchJSON(KelvraAPI::taskPath(taskId), body, token);
    const TaskPatchReply reply = TaskPatchReply::fromJson(answer);
    if (!self || m_sessionToken != token)
        throw accountSwitchedError();

    ChangeBatch batch(this);
    QList<TodayTask> tasks = m_remoteTasks;
    for (TodayTask &task : tasks) {
        if (!namesTask(task, taskId, true))
            continue;
        if (reply.version)
            task.version = *reply.version;
        // The text sent as content comes back under the title and is cached as the note. Fields
        // that were not part of this edit keep their cached values.
        if (content)
            task.note = reply.title.value_or(*content);
        if (caption)
            task.caption = reply.caption.value_or(*caption);
        if (remark)
            task.taskRemark = *remark;
        if (reply.reviewStatus)
            task.reviewStatus = reply.reviewStatus;
    }
    m_remoteTasks = tasks;
    tasksDidChange();
    schedulePullAfterWrite();
}
