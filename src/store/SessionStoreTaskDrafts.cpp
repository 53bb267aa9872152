#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAPIError.h"
#include "TaskPatchReply.h"

#include <QPointer>

namespace {

std::optional<qint64> knownVersion(const QHash<QString, TodayTask> &remoteById, const QString &id)
{
    const auto found = remoteById.constFind(id);
    if (found == remoteById.cend() || found->version <= 0)
        return std::nullopt;
    return found->version;
}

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
        if (self && (!sentToken || m_sessionToken == sentToken))
            clearSession();
        throw KelvraAPIError::unauthorized();
    }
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
    if (!self || !isCurrentAccount(token))
        throw accountSwitchedError();

    ChangeBatch batch(this);
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    const std::optional<QDateTime> dueDate = reply.dueAt ? reply.dueAt : edited.dueAt;
    QList<TodayTask> tasks = m_remoteTasks;
    for (TodayTask &task : tasks) {
        if (!namesTask(task, taskId, true))
            continue;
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
        task.assigneeIds
            = edited.assigneeId.isEmpty() ? QStringList() : QStringList {edited.assigneeId};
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
        task = task.applyingAccountAvatar(account);
    }
    m_remoteTasks = tasks;
    tasksDidChange();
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
        throw KelvraAPIError::unavailable(QStringLiteral("请指定负责人"));
    const std::optional<qint64> version = knownVersion(m_remoteById, taskId);
    std::optional<KelvraPerson> returned;
    try {
        returned = co_await m_api.updateTaskAssignee(token, taskId, *person.id, version);
    } catch (const KelvraAPIError &error) {
        if (self)
            signOutIfRefused(error, token);
        throw;
    }
    ProjectPerson recorded = person;
    if (returned) {
        recorded.name = returned->name;
        if (returned->id)
            recorded.id = returned->id;
        if (returned->avatarUrl)
            recorded.avatarUrl = returned->avatarUrl;
        if (!returned->avatarColor.isEmpty())
            recorded.avatarColor = returned->avatarColor;
    }
    if (!self || !isCurrentAccount(token))
        co_return;

    ChangeBatch batch(this);
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    QList<TodayTask> tasks = m_remoteTasks;
    for (TodayTask &task : tasks) {
        if (!namesTask(task, taskId, false))
            continue;
        task.assigneeName = recorded.name;
        task.assigneeAvatarUrl = recorded.avatarUrl;
        task.assigneeAvatarColor = recorded.avatarColor;
        task.assigneeIds = QStringList {recorded.id.value_or(QString())};
        task = task.applyingAccountAvatar(account);
    }
    m_remoteTasks = tasks;
    tasksDidChange();
}

QCoro::Task<void> SessionStore::updateTaskDueDate(QString taskId, QDateTime dueDate)
{
    co_await runWrite([this, &taskId, &dueDate]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        const std::optional<qint64> version = knownVersion(m_remoteById, taskId);
        QDateTime confirmed;
        try {
            confirmed = co_await m_api.updateTaskDueAt(token, taskId, dueDate, version);
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        if (!self || !isCurrentAccount(token))
            co_return;
        ChangeBatch batch(this);
        QList<TodayTask> tasks = m_remoteTasks;
        for (TodayTask &task : tasks) {
            if (!namesTask(task, taskId, true))
                continue;
            task.dueDate = confirmed;
            task.deliveryTime = DateTexts::chineseRelativeDateTimeText(confirmed, *m_clock);
        }
        m_remoteTasks = tasks;
        tasksDidChange();
    });
}

QCoro::Task<void> SessionStore::updateTaskTexts(QString taskId, std::optional<QString> content,
                                                std::optional<QString> caption,
                                                std::optional<QString> remark,
                                                qint64 expectedVersion)
{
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
