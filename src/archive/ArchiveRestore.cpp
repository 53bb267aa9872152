/*
 * Runs the archive's restores as coroutines and holds the confirmation requests that go with them.
 * A request is stored and the page notified, and the three shows methods tell whether its dialog
 * should be up. The matching coroutine checks its conditions, raises the restoring flag, awaits
 * the store and reports back through the page. The request stays stored until the outcome is in.
 */
#include "ArchiveRestore.h"

#include "ArchiveOperations.h"
#include "ArchiveRules.h"
#include "ArchiveSelection.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "TaskOperations.h"
#include "TrashPageModel.h"

#include <QPointer>

ArchiveRestore::ArchiveRestore(TrashPageModel &page)
    : QObject(&page)
    , m_page(page)
{ }

bool ArchiveRestore::showsRestoreConfirmation() const
{
    // The request is still set during the run, so the flag is what hides the dialog meanwhile.
    return m_pendingRestore && !m_isRestoring;
}

bool ArchiveRestore::showsRestoreTaskConfirmation() const
{
    return m_pendingRestoreTask && !m_isRestoring;
}

bool ArchiveRestore::showsBatchConfirmation() const
{
    return m_pendingBatchRestore && !m_page.isBusy();
}

void ArchiveRestore::askRestore(const AppTrashRecord &record)
{
    if (!m_page.isRestorable(record))
        return;
    setPendingRestore(record);
}

// Passing nullopt withdraws the request. An equal value returns early and causes no notification.
void ArchiveRestore::setPendingRestore(const std::optional<AppTrashRecord> &record)
{
    if (record == m_pendingRestore)
        return;
    m_pendingRestore = record;
    m_page.notify();
}

void ArchiveRestore::setPendingRestoreTask(const std::optional<TodayTask> &task)
{
    if (task == m_pendingRestoreTask)
        return;
    m_pendingRestoreTask = task;
    m_page.notify();
}

void ArchiveRestore::batchDialogClosed()
{
    // Kept while an action runs.
    if (!m_page.isBusy())
        setPendingBatchRestore(false);
}

void ArchiveRestore::setPendingBatchRestore(bool pending)
{
    if (pending == m_pendingBatchRestore)
        return;
    m_pendingBatchRestore = pending;
    m_page.notify();
}

// Leaves the batch request as it is and does not notify, so a caller that needs the views updated
// has to do that itself.
void ArchiveRestore::clearPending()
{
    m_pendingRestore.reset();
    m_pendingRestoreTask.reset();
}

// Starting a run drops the hint of an earlier one. The coroutines lower the flag directly instead,
// so that it goes out in the same notify as the cleared request.
void ArchiveRestore::setRestoring(bool restoring)
{
    m_isRestoring = restoring;
    if (restoring)
        m_page.setHint(QString());
    m_page.notify();
}

QCoro::Task<void> ArchiveRestore::restoreRecord(AppTrashRecord record)
{
    // Deleting the page deletes this child object too, possibly during the wait, so no member may
    // be touched after the co_await until self has been checked.
    const QPointer<ArchiveRestore> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || !m_page.isRestorable(record) || m_isRestoring)
        co_return;
    setRestoring(true);
    const Outcome<void> outcome = co_await settle(store->archive().restoreTrashItems({record.id}));
    if (!self)
        co_return;
    if (outcome.succeeded())
        m_page.removeRecords({record.id});
    else
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
    // Cleared before the flag drops; in the other order showsRestoreConfirmation would be true
    // again for a moment.
    m_pendingRestore.reset();
    m_isRestoring = false;
    m_page.notify();
}

QCoro::Task<void> ArchiveRestore::restoreTerminatedTask(TodayTask task)
{
    const QPointer<ArchiveRestore> self(this);
    const QPointer<SessionStore> store = m_page.store();
    // Work tasks are refused even when terminated, and any running page action blocks the start.
    if (!store || m_page.isBusy() || !task.terminated() || !store->permissions().canManageTasks()
        || ArchiveRules::isWorkTask(task))
        co_return;
    setRestoring(true);
    const Outcome<void> outcome = co_await settle(store->tasks().restoreTasks({task.serverId()}));
    if (!self)
        co_return;
    if (!outcome.succeeded())
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
    m_pendingRestoreTask.reset();
    m_isRestoring = false;
    m_page.notify();
}

QCoro::Task<void> ArchiveRestore::batchRestore()
{
    const QPointer<ArchiveRestore> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || !m_page.selection().canBatchRestore() || m_isRestoring)
        co_return;
    const bool records = !m_page.isTaskKind();
    // For tasks, handled keeps the list's own ids for deselecting and ids collects what the server
    // gets: one selected task with two children whose record ids are "r1" and "r2" gives one
    // handled id and two server ids. For records, handled serves both purposes.
    QStringList handled;
    QStringList ids;
    if (records) {
        for (const AppTrashRecord &record : m_page.rows()) {
            if (m_page.selection().isSelectedRestorableRecord(record))
                handled << record.id;
        }
    } else {
        handled = m_page.selection().selectedSelectableIds();
        const QSet<QString> chosen(handled.cbegin(), handled.cend());
        for (const TodayTask &task : m_page.visibleTasks()) {
            if (chosen.contains(task.id()))
                ids += ArchiveRules::batchServerIds(task);
        }
    }
    // The kind and both lists are fixed before the wait, so a later change of selection does not
    // alter what is removed or deselected.
    setRestoring(true);
    const Outcome<void> outcome = records
        ? co_await settle(store->archive().restoreTrashItems(handled))
        : co_await settle(store->tasks().restoreTasks(ids));
    if (!self)
        co_return;
    if (outcome.succeeded()) {
        if (records)
            m_page.removeRecords(QSet<QString>(handled.cbegin(), handled.cend()));
        // Reached only on success; after a failure this leaves the selection alone, so the same
        // batch can be tried again.
        m_page.selection().deselect(handled);
    } else {
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
    }
    m_isRestoring = false;
    m_pendingBatchRestore = false;
    m_page.notify();
}
