#include "ArchiveOperations.h"

#include "AppTrashRecord.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "SessionStoreChangeBatch.h"
#include "StoreContext.h"

ArchiveOperations::ArchiveOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<QList<AppTrashRecord>> ArchiveOperations::loadTrash()
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(m_context.api().fetchTrash(check.token), check);
}

QCoro::Task<void> ArchiveOperations::deleteCompletedTasks(QStringList taskIds)
{
    SessionStore &store = m_context.store();
    const QString token = store.requireAccountToken();
    const QPointer<SessionStore> alive = m_context.storePointer();
    co_await m_context.runWrite([this, &store, alive, token, taskIds]() -> QCoro::Task<void> {
        co_await m_context.refusalSignsOut(m_context.api().deleteCompletedTasks(token, taskIds),
                                           token);
        // Removed locally only for the account that asked.
        if (!alive || !store.isCurrentAccount(token))
            co_return;
        const auto deleted = [&taskIds](const TodayTask &task) {
            return taskIds.contains(task.id) || taskIds.contains(task.serverId());
        };
        SessionStore::ChangeBatch batch(&store);
        QList<TodayTask> tasks = store.remoteTasks();
        tasks.removeIf(deleted);
        store.setRemoteTasks(tasks);
        if (store.d->m_archiveRemoteTasks) {
            store.d->m_archiveRemoteTasks->removeIf(deleted);
            store.markChanged();
        }
    });
}

QCoro::Task<void> ArchiveOperations::restoreTrashItems(QStringList itemIds)
{
    co_await sendItemRequests(itemIds, ItemAction::Restore);
}

QCoro::Task<void> ArchiveOperations::deleteTrashItems(QStringList itemIds)
{
    co_await sendItemRequests(itemIds, ItemAction::Delete);
}

QCoro::Task<void> ArchiveOperations::sendItemRequests(QStringList itemIds, ItemAction action)
{
    const QStringList ids = StoreContext::distinctIds(itemIds);
    if (ids.isEmpty())
        co_return;
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    const QPointer<SessionStore> alive = m_context.storePointer();
    const KelvraAPI &api = m_context.api();
    // The busy mark ends before the refresh, which does not run while a write is busy.
    const Outcome<void> sent = co_await settle(m_context.performWrite([&]() -> QCoro::Task<void> {
        for (const QString &id : ids) {
            if (!alive || !m_context.holds(check))
                throw KelvraAPIError::unauthorized();
            if (action == ItemAction::Restore)
                co_await m_context.refusalSignsOut(api.restoreTrashItem(check.token, id),
                                                   check.token);
            else
                co_await m_context.refusalSignsOut(api.deleteTrashItem(check.token, id),
                                                   check.token);
            if (!alive || !m_context.holds(check))
                throw KelvraAPIError::unauthorized();
        }
    }));
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!alive) {
        sent.take();
        co_return;
    }
    if (!sent.succeeded()) {
        if (m_context.holds(check))
            co_await m_context.runFullRefresh();
        sent.take();
    }
    if (!m_context.holds(check))
        throw KelvraAPIError::unauthorized();
    co_await m_context.runFullRefresh();
    if (!alive || !m_context.holds(check))
        throw KelvraAPIError::unauthorized();
}

QCoro::Task<void> ArchiveOperations::deleteTrashPermanently(std::optional<QString> itemId)
{
    if (itemId) {
        co_await deleteTrashItems({*itemId});
        co_return;
    }
    SessionStore &store = m_context.store();
    const QPointer<SessionStore> alive = m_context.storePointer();
    co_await m_context.performWrite([this, &store]() -> QCoro::Task<void> {
        if (!store.sessionToken())
            throw KelvraAPIError::unauthorized();
        const QString token = *store.sessionToken();
        co_await m_context.refusalSignsOut(m_context.api().purgeTrash(token), token);
    });
    if (alive)
        co_await m_context.runFullRefresh();
}
