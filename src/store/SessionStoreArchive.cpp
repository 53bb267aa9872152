/*
 * Reads the trash, restores or deletes its items, empties it, and deletes completed tasks.
 * Restoring and deleting take the same path: distinct ids, one session check for the whole batch,
 * one request after another, then a closing step that ends the busy state and refreshes. Deleting
 * completed tasks instead edits the local lists directly. Failures are held until the busy state
 * has been released and are then thrown to the caller.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStoreRefusal.h"

#include "AppTrashRecord.h"
#include "KelvraAPIError.h"
#include "UncertainWriteError.h"

#include <QPointer>

namespace {

constexpr int trashItemTimeoutSeconds = 15;
constexpr int purgeTimeoutSeconds = 15;

QString trashItemPath(const QString &id, const QString &suffix = {})
{
    return QStringLiteral("app/trash/") + KelvraAPI::pathSegment(id) + suffix;
}

} // namespace

QCoro::Task<QList<AppTrashRecord>> SessionStore::loadTrash()
{
    const SessionCheck check = takeSessionCheck();
    co_return co_await readInSession(m_api.fetchTrash(check.token), check);
}

QCoro::Task<void> SessionStore::deleteCompletedTasks(QStringList taskIds)
{
    const QString token = requireAccountToken();
    QPointer<SessionStore> self(this);
    co_await runWrite([this, self, token, taskIds]() -> QCoro::Task<void> {
        co_await refusalSignsOut(m_api.deleteCompletedTasks(token, taskIds), token);
        // Removed locally only for the account that asked.
        if (!self || !isCurrentAccount(token))
            co_return;
        // A task may be listed under its local id or its server id, so either one matches.
        const auto deleted = [&taskIds](const TodayTask &task) {
            return taskIds.contains(task.id) || taskIds.contains(task.serverId());
        };
        ChangeBatch batch(this);
        QList<TodayTask> tasks = m_remoteTasks;
        tasks.removeIf(deleted);
        setRemoteTasks(tasks);
        // The archive list is optional and may not be there. It is edited in place rather than
        // through a setter, so the change has to be marked by hand.
        if (m_archiveRemoteTasks) {
            m_archiveRemoteTasks->removeIf(deleted);
            markChanged();
        }
    });
}

QCoro::Task<void> SessionStore::restoreTrashItems(QStringList itemIds)
{
    const QStringList ids = distinctIds(itemIds);
    if (ids.isEmpty())
        co_return;
    // Taken once, before the first request, so every id is sent for the session that started the
    // batch.
    const SessionCheck check = takeSessionCheck();
    co_await sendTrashItemRequests(ids, check, true);
}

QCoro::Task<void> SessionStore::deleteTrashItems(QStringList itemIds)
{
    const QStringList ids = distinctIds(itemIds);
    if (ids.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    co_await sendTrashItemRequests(ids, check, false);
}

// One request per id, each between two account guards, inside the busy bracket; the store's
// lists then come back through a full refresh.
QCoro::Task<void> SessionStore::sendTrashItemRequests(QStringList ids, SessionCheck check,
                                                      bool restore)
{
    QPointer<SessionStore> self(this);
    // The matching endWriteBusy is in finishTrashItemBatch, so as long as the store lives every
    // way out of the loop must lead there.
    beginWriteBusy();
    std::exception_ptr failure;
    try {
        for (const QString &id : ids) {
            // The pointer is tested first because sessionCheckHolds is a member and needs a living
            // store.
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            KelvraRequest request;
            if (restore) {
                request
                    = KelvraAPI::postRequest(trashItemPath(id, QStringLiteral("/restore")),
                                             QJsonObject(), check.token, trashItemTimeoutSeconds);
            } else {
                // Only deletion asks for the capability, and it does so again before each id; a
                // restore goes straight to its request.
                co_await refusalSignsOut(m_api.requireCapability(check.token), check.token);
                request = KelvraAPI::deleteRequest(trashItemPath(id), check.token);
                request.timeoutSeconds = trashItemTimeoutSeconds;
            }
            co_await refusalSignsOut(m_api.send(request), check.token);
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
        }
    } catch (...) {
        // The first failure ends the loop. With ids a, b and c and a failure at b, a is already
        // done and c is never sent.
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    co_await finishTrashItemBatch(failure, check);
}

QCoro::Task<void> SessionStore::finishTrashItemBatch(std::exception_ptr failure, SessionCheck check)
{
    QPointer<SessionStore> self(this);
    {
        ChangeBatch batch(this);
        // Success clears the write error and an uncertain outcome reports the network; any other
        // failure leaves it as it was and reaches the caller only as the exception.
        if (!failure)
            setWriteError(std::nullopt);
        else if (isUncertainWriteError(failure))
            setWriteError(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无网络")));
        endWriteBusy();
    }
    if (failure) {
        // Refreshed even after a failure, since items before the failed one have already changed
        // on the service. A session that has ended is not refreshed, and the caller gets the
        // original failure either way.
        if (sessionCheckHolds(check))
            co_await runFullRefresh();
        std::rethrow_exception(failure);
    }
    if (!sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_await runFullRefresh();
    // The session may end during the refresh as well, and the caller must not take that for a
    // finished batch.
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
}

QCoro::Task<void> SessionStore::deleteTrashPermanently(std::optional<QString> itemId)
{
    if (itemId) {
        // A single item goes through the batch path with a list of one, which also handles its
        // busy state and refresh.
        co_await deleteTrashItems({*itemId});
        co_return;
    }
    QPointer<SessionStore> self(this);
    beginWriteBusy();
    std::exception_ptr failure;
    try {
        // Thrown inside the try so that a missing token still passes endWriteBusy below.
        if (!m_sessionToken)
            throw KelvraAPIError::unauthorized();
        const QString token = *m_sessionToken;
        co_await refusalSignsOut(m_api.requireCapability(token), token);
        co_await refusalSignsOut(m_api.postJSON(QStringLiteral("app/trash/purge"), QJsonObject(),
                                                token, purgeTimeoutSeconds),
                                 token);
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    {
        ChangeBatch batch(this);
        if (!failure)
            setWriteError(std::nullopt);
        else if (isUncertainWriteError(failure))
            setWriteError(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无网络")));
        endWriteBusy();
    }
    // A failed purge is rethrown without a refresh, unlike a failed item batch.
    if (failure)
        std::rethrow_exception(failure);
    co_await runFullRefresh();
}
