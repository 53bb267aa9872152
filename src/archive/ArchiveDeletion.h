#pragma once

#include "AppTrashRecord.h"
#include "TodayTask.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

class TrashPageModel;

// The archive's delete families: archived tasks into the trash (`isDeletingTask`), and deleted
// records for good, one, all or the selected (`isPurging`). Deleting for good needs a right.
class ArchiveDeletion : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveDeletion(TrashPageModel &page);

    bool isDeletingTask() const { return m_isDeletingTask; }
    bool isPurging() const { return m_isPurging; }
    const std::optional<TodayTask> &pendingDeleteTask() const { return m_pendingDeleteTask; }
    const std::optional<AppTrashRecord> &pendingPurge() const { return m_pendingPurge; }
    bool pendingPurgeAll() const { return m_pendingPurgeAll; }
    bool pendingBatchDelete() const { return m_pendingBatchDelete; }
    bool showsDeleteTaskConfirmation() const;
    bool showsPurgeConfirmation() const;
    bool showsPurgeAllConfirmation() const;
    bool showsBatchConfirmation() const;

    // Rights: archived tasks, one record of its kind, every record.
    bool mayDeleteTasks() const;
    bool mayPurge(const AppTrashRecord &record) const;
    bool mayPurgeAny() const;
    bool mayPurgeAll() const;
    // The row's "删除" menu item.
    bool canDeleteTask(const TodayTask &task) const;

    void askDeleteTask(const TodayTask &task);
    void askPurge(const AppTrashRecord &record);
    void setPendingDeleteTask(const std::optional<TodayTask> &task);
    void setPendingPurge(const std::optional<AppTrashRecord> &record);
    void setPendingPurgeAll(bool pending);
    void setPendingBatchDelete(bool pending);
    // A dialog closed: its flag goes off unless its action runs.
    void purgeAllDialogClosed();
    void batchDialogClosed();
    void clearPending();

    QCoro::Task<void> deleteArchivedTask(TodayTask task);
    QCoro::Task<void> purgeRecord(AppTrashRecord record);
    QCoro::Task<void> purgeAll();
    QCoro::Task<void> batchDelete();

private:
    QCoro::Task<bool> deleteTasksAndReload(QStringList ids);
    QCoro::Task<void> batchDeleteTasks();
    QCoro::Task<void> batchDeleteRecords();

    TrashPageModel &m_page;
    bool m_isDeletingTask = false;
    bool m_isPurging = false;
    std::optional<TodayTask> m_pendingDeleteTask;
    std::optional<AppTrashRecord> m_pendingPurge;
    bool m_pendingPurgeAll = false;
    bool m_pendingBatchDelete = false;
};
