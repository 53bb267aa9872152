/*
 * Runs one deletion at a time as a coroutine: it locks the ledger, sends the ids to the trash,
 * updates the page and reads it again. Single and batch deletions share run(), which differs for
 * them only in how the selection and the pending state are cleared. After each wait it checks that
 * the object still exists and that no reset came in between.
 */
#include "FinanceDeletion.h"

#include "DetachedTask.h"
#include "FinanceLedgerModel.h"
#include "FinanceOperations.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

FinanceDeletion::FinanceDeletion(SessionStore *store, FinanceLedgerModel &ledger, Page page,
                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_ledger(ledger)
    , m_page(std::move(page))
{ }

void FinanceDeletion::requestDelete(const AppReceiptRecord &record)
{
    if (m_isDeleting || record.derived)
        return;
    m_pendingDelete = record;
    emit changed();
}

void FinanceDeletion::cancel()
{
    if (!m_pendingDelete || m_isDeleting)
        return;
    m_pendingDelete.reset();
    emit changed();
}

void FinanceDeletion::confirm(const QString &recordId)
{
    // The pending record is not consulted, since it may already be cleared; the id passed in
    // decides.
    if (m_isDeleting || recordId.isEmpty())
        return;
    runDetached(run({recordId}, false), "FinanceDeletion: delete");
}

void FinanceDeletion::confirmBatch()
{
    if (m_isDeleting)
        return;
    runDetached(deleteSelectedRecords(), "FinanceDeletion: batch delete");
}

QCoro::Task<void> FinanceDeletion::deleteRecord(AppReceiptRecord record)
{
    co_await run({record.id}, false);
}

QCoro::Task<void> FinanceDeletion::deleteSelectedRecords()
{
    // Only selected records that are visible are deleted; the ids are taken once, so later
    // selection changes do not alter this run.
    const QStringList ids = m_ledger.visibleSelectedIds();
    if (ids.isEmpty())
        co_return;
    co_await run(ids, true);
}

QCoro::Task<void> FinanceDeletion::run(QStringList ids, bool batch)
{
    if (m_isDeleting || !m_store)
        co_return;
    const QPointer<FinanceDeletion> self(this);
    const QPointer<SessionStore> store = m_store;
    // reset() raises m_epoch, so a run that started at 4 and wakes to find 5 stops without
    // touching the page or the lock, which may by then belong to a newer run.
    const quint64 epoch = m_epoch;
    const quint64 generation = store->authenticationGeneration();
    m_isDeleting = true;
    m_ledger.setLocked(true);
    m_page.setHint(QString());
    emit changed();

    const Outcome<void> outcome = co_await settle(store->finance().trashFinanceTransaction(ids));
    if (!self || epoch != m_epoch)
        co_return;
    if (outcome.succeeded()) {
        m_page.removeRows(ids);
        if (batch)
            m_ledger.forgetSelected(ids);
    } else {
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
    }
    // The generation taken at the start tells whether the same sign-in still holds; the failure
    // text is saved first because reload may replace the hint.
    if (store && store->authenticationGeneration() == generation) {
        const QString failure = m_page.hint();
        co_await settle(m_page.reload());
        if (!self || epoch != m_epoch)
            co_return;
        // Drops selected ids that the fresh page no longer contains.
        if (batch)
            m_ledger.keepSelectedAmong(m_page.rowIds());
        // The deletion's failure outlasts the reload's own line.
        if (!failure.isEmpty())
            m_page.setHint(failure);
    }
    if (batch)
        m_ledger.setPendingBatchDelete(false);
    else
        m_pendingDelete.reset();
    m_isDeleting = false;
    m_ledger.setLocked(false);
    emit changed();
}

void FinanceDeletion::reset()
{
    // Unlocking here is necessary, as the abandoned run returns before its own unlock.
    ++m_epoch;
    m_isDeleting = false;
    m_ledger.setLocked(false);
    m_pendingDelete.reset();
    emit changed();
}
