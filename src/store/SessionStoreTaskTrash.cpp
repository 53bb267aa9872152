/*
 * Restores tasks from the trash and moves a task into it: the server is asked first, and the
 * stored and archived lists change only after it has agreed. Both coroutines note the token and
 * the authentication generation at the start and compare them before they apply a reply, so one
 * that belongs to an earlier session is not used. The store may go away during a wait, so a
 * QPointer is looked at before its members are read again.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"

#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "UncertainWriteError.h"

#include <QPointer>

namespace {

bool matchesTrashedId(const TodayTask &task, const QString &id)
{
    // The given id may be either of the two ids a task answers to.
    return task.id == id || task.serverId() == id;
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

} // namespace

QCoro::Task<void> SessionStore::restoreTasks(QStringList taskIds)
{
    // Drops empty and repeated ids and keeps the first places: "3", "", "3", "5" becomes "3", "5".
    QStringList ids;
    for (const QString &id : std::as_const(taskIds)) {
        if (!id.isEmpty() && !ids.contains(id))
            ids << id;
    }
    if (ids.isEmpty())
        co_return;
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    const quint64 generation = m_authenticationGeneration;
    const auto sameSession = [&] {
        // `self` has to stand first, as the other two conditions read members of the store.
        return self && m_sessionToken == token && m_authenticationGeneration == generation;
    };
    QList<KelvraTaskRecord> restored;

    std::exception_ptr failure;
    try {
        co_await performWrite([&]() -> QCoro::Task<void> {
            for (const QString &id : std::as_const(ids)) {
                if (!sameSession())
                    throw KelvraAPIError::unauthorized();
                KelvraTaskRecord record;
                try {
                    record = co_await m_api.restoreTask(token, id);
                } catch (const KelvraAPIError &error) {
                    // Checked before signing out, so that a refusal of an earlier token does not
                    // end a newer session.
                    if (sameSession())
                        signOutIfRefused(error, token);
                    if (error.kind() == KelvraAPIError::Kind::Unauthorized)
                        throw KelvraAPIError::unauthorized();
                    throw;
                }
                if (!sameSession() || m_source != SessionSource::Account)
                    throw KelvraAPIError::unauthorized();
                // Back in work, whatever the reply still says.
                record.terminated = false;
                record.completed = false;
                record.terminatedReason.reset();
                record.terminatedAt.reset();
                restored << record;
            }
            ChangeBatch batch(this);
            // Reached only once all ids went through. If the third of three fails, the first two
            // are restored on the server but not applied here, and the refresh after the failure
            // has to bring them in.
            applyTaskRecords(restored);
            if (m_archiveRemoteTasks) {
                QSet<QString> restoredIds;
                for (const KelvraTaskRecord &record : std::as_const(restored))
                    restoredIds.insert(record.id);
                m_archiveRemoteTasks = without(*m_archiveRemoteTasks, [&](const TodayTask &task) {
                    return restoredIds.contains(task.id);
                });
                markChanged();
            }
        });
    } catch (...) {
        // Kept for later because a handler cannot co_await, and the refresh after a failure has
        // to.
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    if (failure) {
        if (sameSession())
            co_await requestRefresh(true, true);
        std::rethrow_exception(failure);
    }
    co_await requestRefresh(true, true);
    if (!sameSession())
        throw KelvraAPIError::unauthorized();
    // Applied again so that the restored state stands over whatever the refresh loaded.
    if (!restored.isEmpty())
        applyTaskRecords(restored);
}

QCoro::Task<void> SessionStore::moveTaskToTrash(QString taskId)
{
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    const quint64 generation = m_authenticationGeneration;
    const auto sameSession = [&] {
        return self && m_sessionToken == token && m_authenticationGeneration == generation;
    };
    co_await runWrite([&]() -> QCoro::Task<void> {
        if (!sameSession())
            throw KelvraAPIError::unauthorized();
        try {
            co_await m_api.trashTask(token, taskId);
        } catch (const KelvraAPIError &error) {
            if (sameSession())
                signOutIfRefused(error, token);
            if (error.kind() == KelvraAPIError::Kind::Unauthorized)
                throw KelvraAPIError::unauthorized();
            throw;
        }
        if (!sameSession() || m_source != SessionSource::Account)
            throw KelvraAPIError::unauthorized();
        ChangeBatch batch(this);
        const auto trashed = [&](const TodayTask &task) { return matchesTrashedId(task, taskId); };
        // Runs only after the server call returned without an error; a failed call leaves both
        // lists as they were.
        m_remoteTasks = without(m_remoteTasks, trashed);
        tasksDidChange();
        if (m_archiveRemoteTasks) {
            m_archiveRemoteTasks = without(*m_archiveRemoteTasks, trashed);
            markChanged();
        }
    });
}
