/*
 * Runs the archive's deletions as coroutines behind confirmations. A request stores a pending
 * value, the shows functions turn it into a visible dialog, and the confirmed action raises a busy
 * flag, calls the service, updates the page and lowers both. m_isDeletingTask and m_isPurging each
 * keep a second run of their own kind from starting. Service failures end up in the page's hint.
 * Since this object can be destroyed during a wait, each coroutine checks a QPointer to itself
 * before it touches a member again.
 */
#include "ArchiveDeletion.h"

#include "ArchiveOperations.h"
#include "ArchiveRules.h"
#include "ArchiveSelection.h"
#include "KitText.h"
#include "PermissionModule.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "TrashPageModel.h"

#include <QPointer>

namespace {

QString failureOf(const std::exception_ptr &failure)
{
    return failureText(failure, StoreFailure::defaultMessage());
}

} // namespace

// The page is also the QObject parent, so this object goes with it at the latest, and m_page needs
// no null check.
ArchiveDeletion::ArchiveDeletion(TrashPageModel &page)
    : QObject(&page)
    , m_page(page)
{ }

bool ArchiveDeletion::showsDeleteTaskConfirmation() const
{
    // The dialog hides as soon as the deletion starts, although the pending task is kept until the
    // deletion ends.
    return m_pendingDeleteTask && !m_isDeletingTask;
}

bool ArchiveDeletion::showsPurgeConfirmation() const
{
    return m_pendingPurge && !m_isPurging;
}

bool ArchiveDeletion::showsPurgeAllConfirmation() const
{
    return m_pendingPurgeAll && !m_isPurging;
}

bool ArchiveDeletion::showsBatchConfirmation() const
{
    // A batch deletes tasks or records, depending on the page's kind, so the page's busy state is
    // asked rather than one of the two flags.
    return m_pendingBatchDelete && !m_page.isBusy();
}

bool ArchiveDeletion::mayDeleteTasks() const
{
    const SessionStore *store = m_page.store();
    return store && store->permissions().canEditPublish() && store->permissions().canDeleteTasks();
}

bool ArchiveDeletion::mayPurge(const AppTrashRecord &record) const
{
    const SessionStore *store = m_page.store();
    if (!store)
        return false;
    if (store->permissions().isSuperAdmin())
        return true;
    // A kind that belongs to no module can be purged by a super admin only.
    const std::optional<PermissionModule> module = ArchiveRules::purgeModule(record.kind);
    return module && store->permissions().canDeleteInModule(*module);
}

bool ArchiveDeletion::mayPurgeAny() const
{
    const SessionStore *store = m_page.store();
    if (!store)
        return false;
    if (store->permissions().isSuperAdmin())
        return true;
    // A module that purgeModule() can answer has to be in this list too, or a user with that right
    // alone gets false here while mayPurge() accepts the record.
    for (PermissionModule module :
         {PermissionModule::Tasks, PermissionModule::Customers, PermissionModule::Finance,
          PermissionModule::Publish, PermissionModule::Projects}) {
        if (store->permissions().canDeleteInModule(module))
            return true;
    }
    return false;
}

bool ArchiveDeletion::mayPurgeAll() const
{
    const SessionStore *store = m_page.store();
    return store && store->permissions().isSuperAdmin();
}

bool ArchiveDeletion::canDeleteTask(const TodayTask &task) const
{
    // While rows are being selected the single delete is off, and the batch delete takes its
    // place.
    return mayDeleteTasks() && !m_page.isBusy() && !m_page.selection().isSelecting()
        && !ArchiveRules::isWorkTask(task);
}

void ArchiveDeletion::askDeleteTask(const TodayTask &task)
{
    if (canDeleteTask(task))
        setPendingDeleteTask(task);
}

void ArchiveDeletion::askPurge(const AppTrashRecord &record)
{
    // The right is asked here and once more in purgeRecord(), since permissions can change while
    // the dialog is open.
    if (mayPurge(record))
        setPendingPurge(record);
}

void ArchiveDeletion::setPendingDeleteTask(const std::optional<TodayTask> &task)
{
    if (task == m_pendingDeleteTask)
        return;
    m_pendingDeleteTask = task;
    m_page.notify();
}

void ArchiveDeletion::setPendingPurge(const std::optional<AppTrashRecord> &record)
{
    if (record == m_pendingPurge)
        return;
    m_pendingPurge = record;
    m_page.notify();
}

void ArchiveDeletion::setPendingPurgeAll(bool pending)
{
    // Only raising the flag needs the right. Lowering it goes through without one, so the question
    // can still be cancelled after the right is lost.
    if (pending && !mayPurgeAll())
        return;
    if (pending == m_pendingPurgeAll)
        return;
    m_pendingPurgeAll = pending;
    m_page.notify();
}

void ArchiveDeletion::purgeAllDialogClosed()
{
    // Kept while the purge runs.
    if (!m_isPurging)
        setPendingPurgeAll(false);
}

void ArchiveDeletion::setPendingBatchDelete(bool pending)
{
    if (pending == m_pendingBatchDelete)
        return;
    m_pendingBatchDelete = pending;
    m_page.notify();
}

void ArchiveDeletion::batchDialogClosed()
{
    // A starting batch turns showsBatchConfirmation() false, which can close the dialog. The flag
    // then stays up, and the batch lowers it at its end.
    if (!m_page.isBusy())
        setPendingBatchDelete(false);
}

// Sends no notify(), so a caller whose change should be seen has to send its own. The flags for
// purging all and for the batch are left as they are.
void ArchiveDeletion::clearPending()
{
    m_pendingDeleteTask.reset();
    m_pendingPurge.reset();
}

// Deletes the archived tasks `ids` and reads the trash again; a failure of either goes to the
// hint. True when both succeeded.
QCoro::Task<bool> ArchiveDeletion::deleteTasksAndReload(QStringList ids)
{
    // Both pointers are taken before the first wait, because the coroutine can outlive the two
    // objects. m_page may be used after a wait only once self is found alive.
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store)
        co_return false;
    const Outcome<void> deleted = co_await settle(store->archive().deleteCompletedTasks(ids));
    if (!self)
        co_return false;
    if (!deleted.succeeded()) {
        m_page.setHint(failureOf(deleted.failure()));
        co_return false;
    }
    // The tasks are already deleted at this point. Without a store the trash can't be read again,
    // so the answer is false and no hint is set.
    if (!store)
        co_return false;
    const Outcome<QList<AppTrashRecord>> loaded = co_await settle(store->archive().loadTrash());
    if (!self)
        co_return false;
    if (!loaded.succeeded()) {
        m_page.setHint(failureOf(loaded.failure()));
        co_return false;
    }
    m_page.setRows(loaded.value());
    co_return true;
}

QCoro::Task<void> ArchiveDeletion::deleteArchivedTask(TodayTask task)
{
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || m_isDeletingTask || !mayDeleteTasks() || ArchiveRules::isWorkTask(task))
        co_return;
    // Ids beginning with "local-" or "look-" name nothing on the service: the same ids as the
    // batch delete.
    const QStringList ids = ArchiveRules::batchServerIds(task);
    // Raised before the first wait, so a second call that arrives meanwhile ends at the check
    // above.
    m_isDeletingTask = true;
    m_page.setHint(QString());
    m_page.notify();
    (void)co_await deleteTasksAndReload(ids);
    if (!self)
        co_return;
    // Cleared after a failure as well: the hint already holds the reason, and another try starts
    // with a new question.
    m_pendingDeleteTask.reset();
    m_isDeletingTask = false;
    m_page.notify();
}

QCoro::Task<void> ArchiveDeletion::purgeRecord(AppTrashRecord record)
{
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || m_isPurging || !mayPurge(record))
        co_return;
    m_isPurging = true;
    m_page.setHint(QString());
    m_page.notify();
    // settle() hands a failure back as a value instead of throwing it here, so the flags below are
    // lowered in both cases.
    const Outcome<void> outcome = co_await settle(store->archive().deleteTrashItems({record.id}));
    if (!self)
        co_return;
    if (outcome.succeeded())
        m_page.removeRecords({record.id});
    else
        m_page.setHint(failureOf(outcome.failure()));
    m_isPurging = false;
    m_pendingPurge.reset();
    m_page.notify();
}

QCoro::Task<void> ArchiveDeletion::purgeAll()
{
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || m_isPurging || !mayPurgeAll())
        co_return;
    // Remembered so that the loop stops when the sign-in changes. Otherwise the rest of one
    // account's list would be purged under another session.
    const quint64 generation = store->authenticationGeneration();
    m_isPurging = true;
    m_page.setHint(QString());
    m_page.notify();
    // A copy, because the page's rows can change during the waits. Records that arrive after this
    // line are not purged.
    const QList<AppTrashRecord> taken = m_page.rows();
    bool stopped = false;
    for (const AppTrashRecord &record : taken) {
        if (!store || store->authenticationGeneration() != generation) {
            // A key, looked up when shown, as every failure line is.
            m_page.setHint(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请先登录")));
            stopped = true;
            break;
        }
        const Outcome<void> outcome
            = co_await settle(store->archive().deleteTrashItems({record.id}));
        if (!self)
            co_return;
        // The first failure ends the run, and the records after it are not tried.
        if (!outcome.succeeded()) {
            m_page.setHint(failureOf(outcome.failure()));
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        QSet<QString> ids;
        for (const AppTrashRecord &record : taken)
            ids.insert(record.id);
        m_page.removeRecords(ids);
    }
    m_isPurging = false;
    m_pendingPurgeAll = false;
    m_page.notify();
}

QCoro::Task<void> ArchiveDeletion::batchDelete()
{
    if (!m_page.selection().canBatchDelete())
        co_return;
    if (m_page.isTaskKind())
        co_await batchDeleteTasks();
    else
        co_await batchDeleteRecords();
}

QCoro::Task<void> ArchiveDeletion::batchDeleteTasks()
{
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || m_isDeletingTask)
        co_return;
    // These are the selection's own ids, kept for deselect(). The service ids are gathered
    // separately, because batchServerIds() answers a list for each task and the two sets can
    // differ.
    const QStringList handled = m_page.selection().selectedSelectableIds();
    const QSet<QString> chosen(handled.cbegin(), handled.cend());
    QStringList ids;
    for (const TodayTask &task : m_page.visibleTasks()) {
        if (chosen.contains(task.id()))
            ids += ArchiveRules::batchServerIds(task);
    }
    m_isDeletingTask = true;
    m_page.setHint(QString());
    m_page.notify();
    const bool reloaded = co_await deleteTasksAndReload(ids);
    if (!self)
        co_return;
    // After a failure the selection stays, so the same tasks can be tried again.
    if (reloaded)
        m_page.selection().deselect(handled);
    m_isDeletingTask = false;
    m_pendingBatchDelete = false;
    m_page.notify();
}

QCoro::Task<void> ArchiveDeletion::batchDeleteRecords()
{
    const QPointer<ArchiveDeletion> self(this);
    const QPointer<SessionStore> store = m_page.store();
    if (!store || m_isPurging)
        co_return;
    // Records need no translation of ids: the same list serves the service call, the removal from
    // the page and the deselection. One call covers them all, so they share one outcome.
    const QStringList ids = m_page.selection().selectedSelectableIds();
    m_isPurging = true;
    m_page.setHint(QString());
    m_page.notify();
    const Outcome<void> outcome = co_await settle(store->archive().deleteTrashItems(ids));
    if (!self)
        co_return;
    if (outcome.succeeded()) {
        m_page.removeRecords(QSet<QString>(ids.cbegin(), ids.cend()));
        m_page.selection().deselect(ids);
    } else {
        m_page.setHint(failureOf(outcome.failure()));
    }
    m_isPurging = false;
    m_pendingBatchDelete = false;
    m_page.notify();
}
