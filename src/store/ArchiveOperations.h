#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct AppTrashRecord;

// The archive's trash and the deletion of completed tasks.
class ArchiveOperations
{
public:
    explicit ArchiveOperations(StoreContext &context);

    QCoro::Task<QList<AppTrashRecord>> loadTrash();
    // Deletes completed tasks; the account that asked no longer lists them.
    QCoro::Task<void> deleteCompletedTasks(QStringList taskIds);
    // One request per item inside the write frame; the lists then come back through a full
    // refresh. Both fail with unauthorized when the session changes before they end.
    QCoro::Task<void> restoreTrashItems(QStringList itemIds);
    QCoro::Task<void> deleteTrashItems(QStringList itemIds);
    // One item, or without an id the whole trash.
    QCoro::Task<void> deleteTrashPermanently(std::optional<QString> itemId);

private:
    enum class ItemAction { Restore, Delete };
    QCoro::Task<void> sendItemRequests(QStringList itemIds, ItemAction action);

    StoreContext &m_context;
};
