/*
 * Sends single-task writes and reads to the service and folds the answers into the tasks the store
 * holds. Most writes hand StoreContext::write a set of WriteRules, a request that is given the
 * token, a step that applies the answer and a step that prepares that merge beforehand.
 * writeRecords does this for answers made of whole records, writePatch for replies that carry some
 * fields, which a change function lays over the matching held tasks. Everything runs as
 * coroutines, so the store, the session or the held tasks may change during a wait; code that
 * resumes therefore checks a QPointer, a token or a revision before it touches the store again.
 */
#include "TaskOperations.h"
#include "KelvraTasksAPI.h"
#include "StoreInternals.h"
#include "TaskReads.h"

#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "TaskCaches.h"
#include "TaskCreationRequest.h"
#include "TaskDetailDraft.h"
#include "TaskPatchReply.h"
#include "TaskProjectLinking.h"
#include "TaskTextsRequest.h"

namespace {

// The version of the held copy, to send along with a write. An unknown task and a version of zero
// or less both give nullopt: 7 gives 7, 0 gives nothing. The number is returned by value because
// the found pointer lasts only until the index changes.
std::optional<qint64> knownVersion(const TaskIdIndex &remoteById, const QString &id)
{
    const TodayTask *found = remoteById.find(id);
    if (!found || found->version() <= 0)
        return std::nullopt;
    return found->version();
}

// Captures the id by value, since the predicate is kept while a request is awaited, long after
// this call returns. With `byServerId` a task held under another id also matches through its
// serverId.
std::function<bool(const TodayTask &)> namedTask(const QString &taskId, bool byServerId)
{
    return [taskId, byServerId](const TodayTask &task) {
        return task.id() == taskId || (byServerId && task.serverId() == taskId);
    };
}

// Points into the store's own optional, or is null without an account. Callers take it after the
// answer has come, not before the request, because the account can change during the wait.
const KelvraAccount *accountOf(const SessionStore &store)
{
    return store.account() ? &*store.account() : nullptr;
}

// Restore and trash: their answers count only for the session they started in, and a refused
// token reaches the caller as a plain unauthorized error.
WriteRules trashRules()
{
    WriteRules rules;
    rules.guard = WriteRules::Guard::Session;
    rules.ended = WriteRules::Ended::Unauthorized;
    return rules;
}

} // namespace

TaskOperations::TaskOperations(StoreContext &context)
    : m_context(context)
{ }

// The expected version comes from the caller here, whereas assignTask and updateTaskDueDate look
// it up in the held tasks. The request lambda copies the arguments because it runs after this
// function has first suspended.
QCoro::Task<void> TaskOperations::publishTask(QString taskId, QList<QMap<QString, QString>> items,
                                              std::optional<qint64> expectedVersion)
{
    const KelvraAPI &api = m_context.api();
    co_await writeRecords(
        WriteRules::taskWrite(), [&api, taskId, items, expectedVersion](QString token) {
            return KelvraTasksAPI::publishTask(api, token, taskId, items, expectedVersion);
        });
}

QCoro::Task<void> TaskOperations::writeRecords(WriteRules rules, RecordsRequest send)
{
    // Shared by the two lambdas below through this coroutine's frame: the prepare step fills it
    // and the apply step reads it. It stays null if no preparation has run, and the apply step
    // then passes null on.
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    // The apply step is passed before the prepare step although it runs after it.
    co_await m_context.write<QList<KelvraTaskRecord>>(
        rules, std::move(send),
        [this, &prepared](QList<KelvraTaskRecord> &records) {
            m_context.areas().taskList().applyTaskRecords(records, prepared.get());
        },
        [this, &prepared](const QList<KelvraTaskRecord> &records) -> QCoro::Task<void> {
            prepared = co_await m_context.areas().taskList().prepareTaskRecords(records);
        });
}

QCoro::Task<void> TaskOperations::writePatch(WriteRules rules, PatchRequest send,
                                             std::function<bool(const TodayTask &)> matches,
                                             PatchOf changeOf,
                                             std::function<void(const TaskPatchReply &)> check)
{
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    co_await m_context.write<TaskPatchReply>(
        rules, std::move(send),
        [&](TaskPatchReply &reply) {
            // `changeOf` is called twice for one reply, in the preparation and again here, so it
            // must have no side effects and must make the same change both times. `check` comes
            // last: when it throws, the write fails but the held tasks are already patched.
            m_context.areas().taskList().patchTasks(matches, changeOf(reply), prepared.get());
            if (check)
                check(reply);
        },
        // The same change, made of the same reply: the apply takes what this folds.
        [&](const TaskPatchReply &reply) -> QCoro::Task<void> {
            prepared = co_await m_context.areas().taskList().preparePatch(matches, changeOf(reply));
        });
}

// Checks the project and the deadline, sends the request, then merges the records and builds the
// returned tasks from them in the same apply step.
QCoro::Task<QList<TodayTask>>
TaskOperations::createTask(QString kind, QString projectId, QString assigneeId, QDateTime dueAt,
                           QStringList titles, std::optional<QString> scriptUrl,
                           std::optional<QString> publishUrl, std::optional<QString> parentId,
                           QString remark)
{
    SessionStore &store = m_context.store();
    // The first list that holds the project decides: if the choices list it as running, the remote
    // projects are not consulted. A project found in neither list is not refused here.
    for (const QList<AccountProject> *list :
         {&store.taskProjectChoices(), &store.remoteProjects()}) {
        const auto project
            = std::find_if(list->cbegin(), list->cend(), [&](const AccountProject &candidate) {
                  return candidate.id == projectId;
              });
        if (project == list->cend())
            continue;
        if (project->cooperationPhase() == CooperationPhase::Ended)
            throw StoreFailure::unavailable(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目已结束，请重新选择所属项目")));
        break;
    }
    // A default-constructed QDateTime is invalid, which is how a missing deadline arrives.
    if (!dueAt.isValid())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间")));
    const TaskCreationRequest request {kind,   projectId, assigneeId, dueAt,   titles,
                                       remark, scriptUrl, publishUrl, parentId};

    // The created tasks name the project they were made in, by the name the store knows.
    const auto namingProject = [&store, projectId](QList<KelvraTaskRecord> &records) {
        // Looked up when the answer is handled, not before the request, so a project list that was
        // renewed during the wait is the one used.
        const QList<AccountProject> &projects = store.remoteProjects();
        const auto project = std::find_if(
            projects.cbegin(), projects.cend(),
            [&](const AccountProject &candidate) { return candidate.id == projectId; });
        for (KelvraTaskRecord &record : records) {
            // Ids the service returned are kept; only a record without any gets the requested
            // project.
            if (record.projectIds.isEmpty())
                record.projectIds = QStringList {projectId};
            // Only blank text or a bare record id is replaced by the trimmed project name. With a
            // project named " Spring ", an empty text becomes "Spring", while "Autumn" stays as
            // the service sent it.
            const QString text = record.project.value_or(QString()).trimmed();
            if ((text.isEmpty() || isServerRecordId(text)) && project != projects.cend()
                && !project->name.trimmed().isEmpty())
                record.project = project->name.trimmed();
        }
    };

    // Filled by the apply step and returned after the write, so it has to live in this frame and
    // not in the lambda.
    QList<TodayTask> created;
    const KelvraAPI &api = m_context.api();
    const Clock &clock = m_context.clock();
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    co_await m_context.write<QList<KelvraTaskRecord>>(
        WriteRules::taskWrite(),
        [&api, request](QString token) { return KelvraTasksAPI::createTask(api, token, request); },
        [&](QList<KelvraTaskRecord> &records) {
            // The naming must precede both the merge and the building of `fresh`, as both read the
            // project fields it fills in.
            namingProject(records);
            m_context.areas().taskList().applyTaskRecords(records, prepared.get());

            QList<TodayTask> fresh;
            for (const KelvraTaskRecord &record : std::as_const(records))
                fresh << TodayTask::fromRecord(record, nullptr, clock);
            // The new tasks are linked as one list, not one at a time, because a task can take its
            // project name from a parent in the same list.
            for (const TodayTask &task : tasksLinkedToProjects(fresh, store.remoteProjects()))
                created << task.applyingAccountAvatar(accountOf(store));
        },
        [&](const QList<KelvraTaskRecord> &answer) -> QCoro::Task<void> {
            // The answer is const here, so a copy is named. The merge has to be prepared from
            // records named the same way as those the apply step will pass.
            QList<KelvraTaskRecord> records = answer;
            namingProject(records);
            prepared = co_await m_context.areas().taskList().prepareTaskRecords(records);
        });
    co_return created;
}

QCoro::Task<void> TaskOperations::terminateTask(QString taskId, QString reason)
{
    const KelvraAPI &api = m_context.api();
    co_await writeRecords(
        WriteRules::taskWrite(),
        [&api, taskId, reason](QString token) -> QCoro::Task<QList<KelvraTaskRecord>> {
            // The service answers with one record, wrapped in a list of one so that writeRecords
            // can merge it. This lambda is itself a coroutine whose captures live in the function
            // object, which must therefore outlive the request.
            co_return QList<KelvraTaskRecord> {
                co_await KelvraTasksAPI::terminateTask(api, token, taskId, reason)};
        });
}

// Sends both drafts and patches the held task from the reply, falling back to the edited draft.
// The sign-out after a refused token is decided in the handler at the end.
QCoro::Task<void> TaskOperations::saveTaskDraft(QString taskId, TaskDetailDraft edited,
                                                TaskDetailDraft starting)
{
    SessionStore &store = m_context.store();
    // Becomes null when the store is destroyed, so the handler can test it before using the
    // `store` reference after the wait.
    const QPointer<SessionStore> alive = m_context.storePointer();
    // A refused token signs out only while it is still the session's; without a session at the
    // start nothing was sent and the half-made state is cleared.
    const std::optional<QString> sentToken = store.sessionToken();
    WriteRules rules = WriteRules::taskWrite(WriteRules::Ended::AccountSwitched);
    // Turned off because the handler below compares the tokens itself before it clears the
    // session.
    rules.refusalSignsOut = false;
    const KelvraAPI &api = m_context.api();
    const Clock &clock = m_context.clock();
    const auto draftChange = [&store, &clock, &edited](const TaskPatchReply &reply) {
        const KelvraAccount *account = accountOf(store);
        // The service's deadline wins over the edited one. When neither has a value the task's due
        // date is emptied.
        const std::optional<QDateTime> dueDate = reply.dueAt ? reply.dueAt : edited.dueAt;
        // The returned function refers to the reply and the draft instead of copying them, so it
        // may run only while both still exist.
        return std::function<void(TodayTask &)>(
            [&reply, &clock, &edited, account, dueDate](TodayTask &task) {
                // What the reply confirms wins, else the edited value is taken: with "A" edited, a
                // reply titled "B" stores "B" and one without a title stores "A". The remark and
                // the publish URL are taken from the draft alone.
                task.note() = reply.title.value_or(edited.title);
                task.taskRemark() = edited.remark;
                task.setScriptUrl(reply.scriptUrl.value_or(edited.scriptUrl));
                task.setCaption(reply.caption.value_or(edited.caption));
                task.setCoverURL(reply.coverURL.value_or(edited.cover));
                task.setPublishUrl(edited.publishUrl);
                task.stationCircled() = reply.stationCircled.value_or(edited.circled);
                task.dueDate() = dueDate;
                if (dueDate)
                    task.setDeliveryTime(DateTexts::chineseRelativeDateTimeText(*dueDate, clock));
                // No assignee must give an empty list, not a list holding one empty id.
                task.assigneeIds()
                    = edited.assigneeId.isEmpty() ? QStringList() : QStringList {edited.assigneeId};
                if (!reply.assignees.isEmpty()) {
                    const KelvraPerson &first = reply.assignees.first();
                    task.assigneeName() = first.name;
                    task.setAssigneeAvatarUrl(first.avatarUrl);
                    task.setAssigneeAvatarColor(first.avatarColor);
                }
                if (reply.reviewStatus)
                    task.reviewStatus() = reply.reviewStatus;
                // A reply without a version keeps the known one, so the next save still sends it.
                if (reply.version)
                    task.version() = *reply.version;
                // Done last, so that it works on the assignee fields set above.
                task = task.applyingAccountAvatar(account);
            });
    };
    try {
        // The check runs after the patch: if the member removed the deadline and the reply still
        // has one, that deadline is already back in the held task when the failure is thrown.
        co_await writePatch(
            rules,
            [&api, taskId, edited, starting](QString token) {
                return KelvraTasksAPI::patchTaskDraft(api, token, taskId, edited, starting);
            },
            namedTask(taskId, true), draftChange,
            [&](const TaskPatchReply &reply) {
                // The other fields are saved, but a service that kept the deadline the member
                // removed must not be reported as having saved the draft.
                if (!edited.dueAt && starting.dueAt && reply.dueAt)
                    throw StoreFailure::unavailable(
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间未能移除，请重试")));
            });
    } catch (const StoreFailure &error) {
        // Other failures, including the one for a deadline that was not removed, go to the caller
        // unchanged.
        if (error.kind() != StoreFailure::Kind::Unauthorized)
            throw;
        // If the request went out with one token and the store now has another, the newer session
        // is left alone. `alive` has to be tested first because the other conditions read the
        // store.
        if (alive && (!sentToken || store.sessionToken() == sentToken))
            store.clearSession();
        throw StoreFailure::unauthorized();
    }
}

QCoro::Task<void> TaskOperations::assignTask(QString taskId, ProjectPerson person)
{
    SessionStore &store = m_context.store();
    // A person without an id cannot be sent; this is a choice to correct, not a lost answer.
    if (store.source() == SessionSource::Account && store.sessionToken()
        && person.id.value_or(QString()).isEmpty())
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人")));
    const KelvraAPI &api = m_context.api();
    // Read before the request is sent, so it is the version the member's choice was based on.
    const std::optional<qint64> version = knownVersion(store.taskReads().remoteById(), taskId);
    // Matches by id alone, unlike the draft, deadline and text writes, which also accept the
    // server id.
    co_await writePatch(
        WriteRules::taskWrite(),
        [&api, taskId, person, version](QString token) {
            // Dereferencing the id relies on the check above, which refuses a person without one
            // in an account session that has a token.
            return KelvraTasksAPI::patchTaskAssignee(api, token, taskId, *person.id, version);
        },
        namedTask(taskId, false),
        [&store, &person](const TaskPatchReply &reply) {
            // Starts from the chosen person and lays the reply over it. The returned name always
            // replaces the chosen one, but the id and the avatar fields do so only when the reply
            // has them, so a reply with just a name keeps the chosen avatar.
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
            const KelvraAccount *account = accountOf(store);
            // `recorded` is local to this call and must be copied into the returned function; the
            // reply is only referred to and has to outlive it.
            return std::function<void(TodayTask &)>([recorded, &reply, account](TodayTask &task) {
                task.assigneeName() = recorded.name;
                task.setAssigneeAvatarUrl(recorded.avatarUrl);
                task.setAssigneeAvatarColor(recorded.avatarColor);
                task.assigneeIds() = QStringList {recorded.id.value_or(QString())};
                // The write raised the service's version; the next save must send the new one.
                if (reply.version)
                    task.version() = *reply.version;
                task = task.applyingAccountAvatar(account);
            });
        });
}

QCoro::Task<void> TaskOperations::updateTaskDueDate(QString taskId, QDateTime dueDate)
{
    SessionStore &store = m_context.store();
    const KelvraAPI &api = m_context.api();
    const Clock &clock = m_context.clock();
    // Stays empty without a token; otherwise it is the held copy's version, if that is above zero.
    std::optional<qint64> version;
    if (store.sessionToken())
        version = knownVersion(store.taskReads().remoteById(), taskId);
    co_await writePatch(
        WriteRules::taskWrite(),
        [&api, taskId, dueDate, version](QString token) {
            return KelvraTasksAPI::patchTaskDueAt(api, token, taskId, dueDate, version);
        },
        namedTask(taskId, true),
        [&clock, &dueDate](const TaskPatchReply &reply) {
            // One value feeds both the due date and its text, so the two agree even when the
            // service settles on another time than the one asked for.
            const QDateTime confirmed = reply.dueAt.value_or(dueDate);
            return std::function<void(TodayTask &)>([confirmed, &clock, &reply](TodayTask &task) {
                task.dueDate() = confirmed;
                task.setDeliveryTime(DateTexts::chineseRelativeDateTimeText(confirmed, clock));
                if (reply.version)
                    task.version() = *reply.version;
            });
        });
}

QCoro::Task<void> TaskOperations::updateTaskTexts(QString taskId, std::optional<QString> content,
                                                  std::optional<QString> caption,
                                                  std::optional<QString> remark,
                                                  qint64 expectedVersion)
{
    const TaskTextsRequest request {content, caption, remark, expectedVersion};
    // With no text given there is nothing to send, and the call ends without a request.
    if (request.isEmpty())
        co_return;
    // A refused token is passed on without signing out: the page decides.
    WriteRules rules = WriteRules::taskWrite(WriteRules::Ended::AccountSwitched);
    rules.busyMark = false;
    rules.refusalSignsOut = false;
    rules.guard = WriteRules::Guard::Token;
    const KelvraAPI &api = m_context.api();
    co_await writePatch(
        rules,
        [&api, taskId, request](QString token) {
            return KelvraTasksAPI::patchTaskTexts(api, token, taskId, request);
        },
        namedTask(taskId, true),
        [&](const TaskPatchReply &reply) {
            // Only the texts that were asked for are touched, so a title in the reply to a caption
            // change does not alter the note. An empty text that was given still counts: it clears
            // the field unless the reply says otherwise.
            return std::function<void(TodayTask &)>([&](TodayTask &task) {
                if (reply.version)
                    task.version() = *reply.version;
                if (content)
                    task.note() = reply.title.value_or(*content);
                if (caption)
                    task.setCaption(reply.caption.value_or(*caption));
                if (remark)
                    task.taskRemark() = *remark;
                if (reply.reviewStatus)
                    task.reviewStatus() = reply.reviewStatus;
            });
        });
}

// Does its own checks in place of StoreContext::write. Failures of the request are reported as
// false and not thrown.
QCoro::Task<bool> TaskOperations::reloadTask(QString taskId, CancelToken cancel)
{
    SessionStore &store = m_context.store();
    if (store.source() != SessionSource::Account || !store.sessionToken())
        co_return false;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    // Noted before the request, to tell afterwards whether the held tasks changed during the wait.
    const quint64 revision = store.taskCacheRevision();
    KelvraTaskRecord record;
    try {
        record = co_await KelvraTasksAPI::fetchTask(m_context.api(), token, taskId, cancel);
    } catch (...) {
        // Passes the token that was sent, since the session may have another one by now. After a
        // cancellation the error is dropped without this step.
        if (alive && !cancel.isCancelled())
            m_context.signOutIfRefused(std::current_exception(), token);
        co_return false;
    }
    // The wait may have outlived the store, the caller's interest or the session, so `alive` comes
    // first and guards the rest. An answer is also dropped while a write is under way, as it may
    // have been read before that write took effect.
    if (!alive || cancel.isCancelled() || !m_context.areas().session().isCurrentAccount(token)
        || record.id != taskId || store.writeBusyCount() > 0)
        co_return false;
    // Looked up only now because a pointer from the index does not survive a change to it.
    const TodayTask *stored = store.taskReads().remoteById().find(taskId);
    if (!stored) {
        // An unheld task is added only if the cache is unchanged since the request; otherwise it
        // might bring back a task that was removed in the meantime.
        if (store.taskCacheRevision() != revision)
            co_return false;
        m_context.areas().taskList().applyTaskRecords({record});
        co_return true;
    }
    // An equal version is applied too: with 5 held, an answer of 5 or 6 is merged and 4 is not.
    // The result is true in either case.
    if (record.version >= stored->version())
        m_context.areas().taskList().applyTaskRecords({record});
    co_return true;
}

// Hands the record to the caller alone; unlike reloadTask it does not merge it into the held
// tasks.
QCoro::Task<KelvraTaskRecord> TaskOperations::fetchTaskRecord(QString taskId)
{
    const KelvraAPI &api = m_context.api();
    WriteRules rules = WriteRules::read();
    rules.sender = WriteRules::Sender::Account;
    rules.guard = WriteRules::Guard::None;
    co_return co_await m_context.write<KelvraTaskRecord>(rules, [&api, taskId](QString token) {
        return KelvraTasksAPI::fetchTask(api, token, taskId);
    });
}

QCoro::Task<QStringList> TaskOperations::fetchTaskHistory(QString taskId)
{
    const KelvraAPI &api = m_context.api();
    // The history's answer counts for the same token; a refusal is handed on.
    WriteRules rules = WriteRules::read();
    rules.guard = WriteRules::Guard::Token;
    rules.refusalSignsOut = false;
    co_return co_await m_context.write<QStringList>(rules, [&api, taskId](QString token) {
        return KelvraTasksAPI::fetchTaskHistory(api, token, taskId);
    });
}

// Restores each task, applies the answers, refreshes the lists and applies the answers again. The
// session is compared with the one at the start between these steps.
QCoro::Task<void> TaskOperations::restoreTasks(QStringList taskIds)
{
    const QStringList ids = StoreContext::distinctIds(taskIds);
    if (ids.isEmpty())
        co_return;
    const KelvraAPI &api = m_context.api();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const SessionStore &store = m_context.store();
    // Token and generation together identify the starting session; a missing token is held as an
    // empty string.
    const StoreContext::Session session {store.sessionToken().value_or(QString()),
                                         store.authenticationGeneration()};
    const auto sameSession = [&] { return alive && m_context.holds(session); };
    QList<KelvraTaskRecord> restored;
    // The answers say where the tasks stand now, before any refresh lists them: in work again
    // and out of the archive.
    const auto applyRestored = [&] {
        if (restored.isEmpty())
            return;
        // Lives to the end of the lambda, so it spans both the merge and the removal from the
        // archive.
        StoreChangeBatch batch(m_context);
        m_context.areas().taskList().applyTaskRecords(restored);
        QSet<QString> restoredIds;
        for (const KelvraTaskRecord &record : std::as_const(restored))
            restoredIds.insert(record.id);
        m_context.areas().taskList().removeArchivedTasks(
            [&restoredIds](const TodayTask &task) { return restoredIds.contains(task.id()); });
    };
    WriteRules rules = trashRules();
    // The refresh is run by hand further down, once for all the ids and after the answers are
    // applied.
    rules.after = WriteRules::After::Nothing;
    // Kept for later because a co_await is not allowed inside a catch handler, and the refresh has
    // to run before the error is passed on.
    std::exception_ptr failure;
    try {
        co_await m_context.writeEach(
            rules, ids,
            [&api, &restored](QString id, QString token) -> QCoro::Task<void> {
                // The record is corrected before it joins `restored`, since both applications read
                // it from there.
                KelvraTaskRecord record = co_await KelvraTasksAPI::restoreTask(api, token, id);
                // Back in work, whatever the reply still says.
                record.terminated = false;
                record.completed = false;
                record.terminatedReason.reset();
                record.terminatedAt.reset();
                restored << record;
            },
            BatchEnd::Nothing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the store there is nothing to apply or refresh, but an earlier failure still reaches
    // the caller.
    if (!alive) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // After a failure the tasks restored before it come with the refresh alone.
    if (!failure && sameSession())
        applyRestored();
    if (sameSession())
        co_await m_context.runFullRefresh();
    // Thrown only after the refresh, so the lists are renewed first. It takes precedence over the
    // unauthorized error for a changed session.
    if (failure)
        std::rethrow_exception(failure);
    // The session may have changed during the refresh as well, and the answers must not be applied
    // to another one.
    if (!sameSession())
        throw StoreFailure::unauthorized();
    // The refresh may not yet list them: the answers are applied once more.
    applyRestored();
}

QCoro::Task<void> TaskOperations::moveTaskToTrash(QString taskId)
{
    const KelvraAPI &api = m_context.api();
    // The preparation and the removal use the same predicate, so the prepared result describes the
    // tasks that are then removed.
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    co_await m_context.write(
        trashRules(),
        [&api, taskId](QString token) { return KelvraTasksAPI::trashTask(api, token, taskId); },
        [&] { m_context.areas().taskList().removeTasks(namedTask(taskId, true), prepared.get()); },
        [&]() -> QCoro::Task<void> {
            prepared
                = co_await m_context.areas().taskList().prepareRemoval(namedTask(taskId, true));
        });
}
