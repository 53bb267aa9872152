/*
 * Reads the trash, and deletes or restores through the store context, which supplies the token to
 * the request callables. Removing completed tasks also updates the local task list, while changes
 * to trash items rely on a refresh afterwards.
 */
#include "ArchiveOperations.h"
#include "KelvraTrashAPI.h"
#include "StoreInternals.h"

#include "AppTrashRecord.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "TaskCaches.h"

ArchiveOperations::ArchiveOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<QList<AppTrashRecord>> ArchiveOperations::loadTrash()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QList<AppTrashRecord>>(
        [&api](QString token) { return KelvraTrashAPI::fetchTrash(api, token); });
}

QCoro::Task<void> ArchiveOperations::deleteCompletedTasks(QStringList taskIds)
{
    const KelvraAPI &api = m_context.api();
    // A task matches by its local id or its server id, since the given ids may be either. The
    // lambda refers to the coroutine's own copy of the list, which lives until the write has been
    // awaited.
    const auto named = [&taskIds](const TodayTask &task) {
        return taskIds.contains(task.id()) || taskIds.contains(task.serverId());
    };
    // Shared by two callables below: the last one fills it, and the removal passes it on. It is
    // null until then.
    std::shared_ptr<const TaskCaches::PreparedMerge> prepared;
    // Removed locally only for the account that asked.
    co_await m_context.write(
        WriteRules::taskWrite(),
        [&api, taskIds](QString token) {
            return KelvraTrashAPI::deleteCompletedTasks(api, token, taskIds);
        },
        [&] { m_context.areas().taskList().removeTasks(named, prepared.get()); },
        [&]() -> QCoro::Task<void> {
            prepared = co_await m_context.areas().taskList().prepareRemoval(named);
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
    // Starts from the read rules and adds only the busy mark; restoring and deleting differ just
    // in the request chosen per item.
    WriteRules rules = WriteRules::read();
    rules.busyMark = true;
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        rules, itemIds,
        [&api, action](QString id, QString token) {
            return action == ItemAction::Restore ? KelvraTrashAPI::restoreTrashItem(api, token, id)
                                                 : KelvraTrashAPI::deleteTrashItem(api, token, id);
        },
        BatchEnd::RefreshSameSessionChecked);
}

QCoro::Task<void> ArchiveOperations::deleteTrashPermanently(std::optional<QString> itemId)
{
    // Only a missing id empties the trash. An id that is present, whatever its text, goes through
    // the per-item path.
    if (itemId) {
        co_await deleteTrashItems({*itemId});
        co_return;
    }
    // The purge is a single request, so its full refresh is asked for in the rules instead of
    // through a batch end.
    WriteRules rules = WriteRules::unguarded().then(WriteRules::After::FullRefresh);
    rules.busyMark = true;
    const KelvraAPI &api = m_context.api();
    co_await m_context.write(
        rules, [&api](QString token) { return KelvraTrashAPI::purgeTrash(api, token); });
}
