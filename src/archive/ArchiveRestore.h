/*
 * Pairs each kind of restore with a stored confirmation request and a coroutine that carries it
 * out. The setters change the requests, the shows methods combine them with the running state, and
 * the coroutines clear them when done. The object is a QObject child of its page and reports
 * changes through it.
 */
#pragma once

#include "AppTrashRecord.h"
#include "TodayTask.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

class TrashPageModel;

// The archive's restore family: one deleted record, the batch of the select mode, and one
// terminated task (no control asks for that one). `isRestoring` keeps two from overlapping.
class ArchiveRestore : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveRestore(TrashPageModel &page);

    bool isRestoring() const { return m_isRestoring; }
    const std::optional<AppTrashRecord> &pendingRestore() const { return m_pendingRestore; }
    const std::optional<TodayTask> &pendingRestoreTask() const { return m_pendingRestoreTask; }
    bool pendingBatchRestore() const { return m_pendingBatchRestore; }
    bool showsRestoreConfirmation() const;
    bool showsRestoreTaskConfirmation() const;
    bool showsBatchConfirmation() const;

    void askRestore(const AppTrashRecord &record);
    void setPendingRestore(const std::optional<AppTrashRecord> &record);
    void setPendingRestoreTask(const std::optional<TodayTask> &task);
    void setPendingBatchRestore(bool pending);
    void batchDialogClosed();
    void clearPending();

    // The argument is taken by value so that the coroutine owns its copy across the wait, even if
    // the caller passed pendingRestore(), which is reset at the end.
    QCoro::Task<void> restoreRecord(AppTrashRecord record);
    QCoro::Task<void> restoreTerminatedTask(TodayTask task);
    QCoro::Task<void> batchRestore();

private:
    void setRestoring(bool restoring);

    TrashPageModel &m_page;
    // Set before a coroutine's first wait and cleared after the outcome.
    bool m_isRestoring = false;
    std::optional<AppTrashRecord> m_pendingRestore;
    std::optional<TodayTask> m_pendingRestoreTask;
    bool m_pendingBatchRestore = false;
};
