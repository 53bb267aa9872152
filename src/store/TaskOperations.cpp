#include "TaskOperations.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"
#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "SessionStoreChangeBatch.h"
#include "StoreContext.h"
#include "TaskCreationRequest.h"
#include "TaskDetailDraft.h"
#include "TaskPatchReply.h"
#include "TaskProjectLinking.h"
#include "TaskTextsRequest.h"

namespace {

std::optional<qint64> knownVersion(const TaskIdIndex &remoteById, const QString &id)
{
    const TodayTask *found = remoteById.find(id);
    if (!found || found->version <= 0)
        return std::nullopt;
    return found->version;
}

bool namesTask(const TodayTask &task, const QString &taskId, bool byServerId)
{
    return task.id == taskId || (byServerId && task.serverId() == taskId);
}

const KelvraAccount *accountOf(const SessionStore &store)
{
    return store.account() ? &*store.account() : nullptr;
}

QList<TodayTask> without(const QList<TodayTask> &tasks,
                         const std::function<bool(const TodayTask &)> &removed)
{
    QList<TodayTask> kept;
    for (const TodayTask &task : tasks) {
        if (!removed(task))
            kept << task;
    }
    return kept;
}

[[noreturn]] void rethrowTrashFailure(StoreContext &context, const std::exception_ptr &failure,
                                      bool sameSession, const QString &token)
{
    if (sameSession)
        context.signOutIfRefused(failure, token);
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        if (error.kind() == KelvraAPIError::Kind::Unauthorized)
            throw KelvraAPIError::unauthorized();
        throw;
    }
}

// One request of a restore or trash. A refusal signs out while the session it started in still
// holds; an unauthorized answer reaches the caller as a plain unauthorized error.
template<typename T>
QCoro::Task<T> trashStep(StoreContext &context, QCoro::Task<T> request,
                         std::function<bool()> sameSession, QString token)
{
    Outcome<T> outcome = co_await settle(std::move(request));
    if (!outcome.succeeded())
        rethrowTrashFailure(context, outcome.failure(), sameSession(), token);
    co_return std::move(outcome).take();
}

} // namespace

TaskOperations::TaskOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<void> TaskOperations::publishTask(QString taskId, QList<QMap<QString, QString>> items,
                                              std::optional<qint64> expectedVersion)
{
    SessionStore &store = m_context.store();
    co_await m_context.runWrite([&]() -> QCoro::Task<void> {
        const QPointer<SessionStore> alive = m_context.storePointer();
        const QString token = store.requireAccountToken();
        const QList<KelvraTaskRecord> published = co_await m_context.refusalSignsOut(
            m_context.api().publishTask(token, taskId, items, expectedVersion), token);
        if (!alive || !store.isCurrentAccount(token))
            co_return;
        store.applyTaskRecords(published);
    });
}

QCoro::Task<QList<TodayTask>>
TaskOperations::createTask(QString kind, QString projectId, QString assigneeId, QDateTime dueAt,
                           QStringList titles, std::optional<QString> scriptUrl,
                           std::optional<QString> publishUrl, std::optional<QString> parentId,
                           QString remark)
{
    SessionStore &store = m_context.store();
    for (const QList<AccountProject> *list :
         {&store.taskProjectChoices(), &store.remoteProjects()}) {
        const auto project
            = std::find_if(list->cbegin(), list->cend(), [&](const AccountProject &candidate) {
                  return candidate.id == projectId;
              });
        if (project == list->cend())
            continue;
        if (project->cooperationPhase() == CooperationPhase::Ended)
            throw KelvraAPIError::unavailable(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目已结束，请重新选择所属项目")));
        break;
    }
    if (!dueAt.isValid())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间")));
    const TaskCreationRequest request {kind,   projectId, assigneeId, dueAt,   titles,
                                       remark, scriptUrl, publishUrl, parentId};

    QList<TodayTask> created;
    co_await m_context.runWrite([&]() -> QCoro::Task<void> {
        const QPointer<SessionStore> alive = m_context.storePointer();
        const QString token = store.requireAccountToken();
        QList<KelvraTaskRecord> records
            = co_await m_context.refusalSignsOut(m_context.api().createTask(token, request), token);
        if (!alive || !store.isCurrentAccount(token))
            co_return;

        const QList<AccountProject> &projects = store.remoteProjects();
        const auto project = std::find_if(
            projects.cbegin(), projects.cend(),
            [&](const AccountProject &candidate) { return candidate.id == projectId; });
        for (KelvraTaskRecord &record : records) {
            if (record.projectIds.isEmpty())
                record.projectIds = QStringList {projectId};
            const QString text = record.project.value_or(QString()).trimmed();
            if ((text.isEmpty() || isServerRecordId(text)) && project != projects.cend()
                && !project->name.trimmed().isEmpty())
                record.project = project->name.trimmed();
        }
        store.applyTaskRecords(records);

        QList<TodayTask> fresh;
        for (const KelvraTaskRecord &record : std::as_const(records))
            fresh << TodayTask::fromRecord(record, nullptr, m_context.clock());
        for (const TodayTask &task : tasksLinkedToProjects(fresh, store.remoteProjects()))
            created << task.applyingAccountAvatar(accountOf(store));
    });
    co_return created;
}

QCoro::Task<void> TaskOperations::terminateTask(QString taskId, QString reason)
{
    SessionStore &store = m_context.store();
    co_await m_context.runWrite([&]() -> QCoro::Task<void> {
        const QPointer<SessionStore> alive = m_context.storePointer();
        const QString token = store.requireAccountToken();
        const KelvraTaskRecord record = co_await m_context.refusalSignsOut(
            m_context.api().terminateTask(token, taskId, reason), token);
        if (!alive || !store.isCurrentAccount(token))
            co_return;
        store.applyTaskRecords({record});
    });
}

QCoro::Task<void> TaskOperations::saveTaskDraft(QString taskId, TaskDetailDraft edited,
                                                TaskDetailDraft starting)
{
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    // A refused token signs out only while it is still the session's; without a session at the
    // start nothing was sent and the half-made state is cleared.
    const std::optional<QString> sentToken = store.sessionToken();
    try {
        co_await m_context.performWrite([this, &taskId, &edited, &starting]() {
            return sendTaskDraft(taskId, edited, starting);
        });
    } catch (const KelvraAPIError &error) {
        if (error.kind() != KelvraAPIError::Kind::Unauthorized)
            throw;
        if (alive && (!sentToken || store.sessionToken() == sentToken))
            store.clearSession();
        throw KelvraAPIError::unauthorized();
    }
    if (alive)
        store.schedulePullAfterWrite();
}

QCoro::Task<void> TaskOperations::sendTaskDraft(QString taskId, TaskDetailDraft edited,
                                                TaskDetailDraft starting)
{
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = store.requireAccountToken();
    const TaskPatchReply reply
        = co_await m_context.api().patchTaskDraft(token, taskId, edited, starting);
    if (!alive || !store.isCurrentAccount(token))
        throw SessionStore::accountSwitchedError();

    SessionStore::ChangeBatch batch(&store);
    const KelvraAccount *account = accountOf(store);
    const std::optional<QDateTime> dueDate = reply.dueAt ? reply.dueAt : edited.dueAt;
    QList<TodayTask> tasks = store.remoteTasks();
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
            task.deliveryTime = DateTexts::chineseRelativeDateTimeText(*dueDate, m_context.clock());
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
    store.setRemoteTasks(tasks);
    // The other fields are saved, but a service that kept the deadline the member removed must
    // not be reported as having saved the draft.
    if (!edited.dueAt && starting.dueAt && reply.dueAt)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间未能移除，请重试")));
}

QCoro::Task<void> TaskOperations::assignTask(QString taskId, ProjectPerson person)
{
    co_await m_context.runWrite([&]() { return sendTaskAssignee(taskId, person); });
}

QCoro::Task<void> TaskOperations::sendTaskAssignee(QString taskId, ProjectPerson person)
{
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = store.requireAccountToken();
    // A person without an id cannot be sent; this is a choice to correct, not a lost answer.
    if (person.id.value_or(QString()).isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人")));
    const TaskPatchReply reply = co_await m_context.refusalSignsOut(
        m_context.api().patchTaskAssignee(token, taskId, *person.id,
                                          knownVersion(store.remoteById(), taskId)),
        token);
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
    if (!alive || !store.isCurrentAccount(token))
        co_return;

    SessionStore::ChangeBatch batch(&store);
    const KelvraAccount *account = accountOf(store);
    QList<TodayTask> tasks = store.remoteTasks();
    for (TodayTask &task : tasks) {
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
    store.setRemoteTasks(tasks);
}

QCoro::Task<void> TaskOperations::updateTaskDueDate(QString taskId, QDateTime dueDate)
{
    SessionStore &store = m_context.store();
    co_await m_context.runWrite([&]() -> QCoro::Task<void> {
        const QPointer<SessionStore> alive = m_context.storePointer();
        const QString token = store.requireAccountToken();
        const TaskPatchReply reply = co_await m_context.refusalSignsOut(
            m_context.api().patchTaskDueAt(token, taskId, dueDate,
                                           knownVersion(store.remoteById(), taskId)),
            token);
        const QDateTime confirmed = reply.dueAt.value_or(dueDate);
        if (!alive || !store.isCurrentAccount(token))
            co_return;
        SessionStore::ChangeBatch batch(&store);
        QList<TodayTask> tasks = store.remoteTasks();
        for (TodayTask &task : tasks) {
            if (!namesTask(task, taskId, true))
                continue;
            task.dueDate = confirmed;
            task.deliveryTime
                = DateTexts::chineseRelativeDateTimeText(confirmed, m_context.clock());
            if (reply.version)
                task.version = *reply.version;
        }
        store.setRemoteTasks(tasks);
    });
}

QCoro::Task<void> TaskOperations::updateTaskTexts(QString taskId, std::optional<QString> content,
                                                  std::optional<QString> caption,
                                                  std::optional<QString> remark,
                                                  qint64 expectedVersion)
{
    const TaskTextsRequest request {content, caption, remark, expectedVersion};
    if (request.isEmpty())
        co_return;
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = store.requireAccountToken();
    // A refused token is passed on without signing out: the page decides.
    const TaskPatchReply reply = co_await m_context.api().patchTaskTexts(token, taskId, request);
    if (!alive || store.sessionToken() != token)
        throw SessionStore::accountSwitchedError();

    SessionStore::ChangeBatch batch(&store);
    QList<TodayTask> tasks = store.remoteTasks();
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
    store.setRemoteTasks(tasks);
    store.schedulePullAfterWrite();
}

QCoro::Task<bool> TaskOperations::reloadTask(QString taskId, CancelToken cancel)
{
    SessionStore &store = m_context.store();
    if (store.source() != SessionSource::Account || !store.sessionToken())
        co_return false;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    const quint64 revision = store.taskCacheRevision();
    KelvraTaskRecord record;
    try {
        record = co_await m_context.api().fetchTask(token, taskId, cancel);
    } catch (const KelvraAPIError &error) {
        if (alive && !cancel.isCancelled())
            store.signOutIfRefused(error, token);
        co_return false;
    } catch (...) {
        co_return false;
    }
    if (!alive || cancel.isCancelled() || !store.isCurrentAccount(token) || record.id != taskId
        || store.writeBusyCount() > 0)
        co_return false;
    const TodayTask *stored = store.remoteById().find(taskId);
    if (!stored) {
        if (store.taskCacheRevision() != revision)
            co_return false;
        store.applyTaskRecords({record});
        co_return true;
    }
    if (record.version >= stored->version)
        store.applyTaskRecords({record});
    co_return true;
}

QCoro::Task<KelvraTaskRecord> TaskOperations::fetchTaskRecord(QString taskId)
{
    const QString token = m_context.store().requireAccountToken();
    co_return co_await m_context.refusalSignsOut(m_context.api().fetchTask(token, taskId), token);
}

QCoro::Task<QStringList> TaskOperations::fetchTaskHistory(QString taskId)
{
    SessionStore &store = m_context.store();
    if (!store.sessionToken())
        throw KelvraAPIError::unauthorized();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    const QStringList lines = co_await m_context.api().fetchTaskHistory(token, taskId);
    if (!alive || store.sessionToken() != token)
        throw KelvraAPIError::unauthorized();
    co_return lines;
}

QCoro::Task<void> TaskOperations::restoreTasks(QStringList taskIds)
{
    const QStringList ids = StoreContext::distinctIds(taskIds);
    if (ids.isEmpty())
        co_return;
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = store.requireAccountToken();
    const quint64 generation = store.authenticationGeneration();
    const std::function<bool()> sameSession = [&] {
        return alive && store.sessionToken() == token
            && store.authenticationGeneration() == generation;
    };
    QList<KelvraTaskRecord> restored;

    const Outcome<void> written
        = co_await settle(m_context.performWrite([&]() -> QCoro::Task<void> {
              for (const QString &id : ids) {
                  if (!sameSession())
                      throw KelvraAPIError::unauthorized();
                  KelvraTaskRecord record = co_await trashStep(
                      m_context, m_context.api().restoreTask(token, id), sameSession, token);
                  if (!sameSession() || store.source() != SessionSource::Account)
                      throw KelvraAPIError::unauthorized();
                  // Back in work, whatever the reply still says.
                  record.terminated = false;
                  record.completed = false;
                  record.terminatedReason.reset();
                  record.terminatedAt.reset();
                  restored << record;
              }
              SessionStore::ChangeBatch batch(&store);
              store.applyTaskRecords(restored);
              if (store.d->m_archiveRemoteTasks) {
                  QSet<QString> restoredIds;
                  for (const KelvraTaskRecord &record : std::as_const(restored))
                      restoredIds.insert(record.id);
                  store.d->m_archiveRemoteTasks
                      = without(*store.d->m_archiveRemoteTasks, [&](const TodayTask &task) {
                            return restoredIds.contains(task.id);
                        });
                  store.markChanged();
              }
          }));
    if (!alive) {
        written.take();
        co_return;
    }
    if (!written.succeeded()) {
        if (sameSession())
            co_await store.requestRefresh(true, true);
        written.take();
    }
    co_await store.requestRefresh(true, true);
    if (!sameSession())
        throw KelvraAPIError::unauthorized();
    if (!restored.isEmpty())
        store.applyTaskRecords(restored);
}

QCoro::Task<void> TaskOperations::moveTaskToTrash(QString taskId)
{
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = store.requireAccountToken();
    const quint64 generation = store.authenticationGeneration();
    const std::function<bool()> sameSession = [&] {
        return alive && store.sessionToken() == token
            && store.authenticationGeneration() == generation;
    };
    co_await m_context.runWrite([&]() -> QCoro::Task<void> {
        if (!sameSession())
            throw KelvraAPIError::unauthorized();
        co_await trashStep(m_context, m_context.api().trashTask(token, taskId), sameSession, token);
        if (!sameSession() || store.source() != SessionSource::Account)
            throw KelvraAPIError::unauthorized();
        SessionStore::ChangeBatch batch(&store);
        const auto trashed
            = [&](const TodayTask &task) { return task.id == taskId || task.serverId() == taskId; };
        store.setRemoteTasks(without(store.remoteTasks(), trashed));
        if (store.d->m_archiveRemoteTasks) {
            store.d->m_archiveRemoteTasks = without(*store.d->m_archiveRemoteTasks, trashed);
            store.markChanged();
        }
    });
}
