/*
 * Moves customers to the trash for a page, from the pending confirmation to the store's answer.
 * The confirmed, direct and batch deletions all meet in run(), which turns a second one away while
 * the first is under way. Because run() suspends, it compares the epoch and the session it started
 * with against the current ones before it reports a result to the page.
 */
#include "CustomerDeletion.h"

#include "CustomerOperations.h"
#include "DetachedTask.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

CustomerDeletion::CustomerDeletion(SessionStore *store, Page page, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_page(std::move(page))
{ }

void CustomerDeletion::requestDelete(const AppCustomerRecord &customer)
{
    if (m_isDeleting)
        return;
    m_pendingDelete = customer;
    emit changed();
}

void CustomerDeletion::cancel()
{
    if (!m_pendingDelete)
        return;
    m_pendingDelete.reset();
    emit changed();
}

void CustomerDeletion::confirm(const QString &customerId)
{
    // The dialog has closed, and dropped the pending customer, by the time its button acts.
    if (customerId.isEmpty() || m_isDeleting)
        return;
    runDetached(run({customerId}, false), "CustomerDeletion: delete");
}

QCoro::Task<void> CustomerDeletion::deleteCustomer(AppCustomerRecord customer)
{
    co_await run({customer.id}, false);
}

QCoro::Task<void> CustomerDeletion::deleteSelected(QStringList ids)
{
    if (ids.isEmpty())
        co_return;
    co_await run(ids, true);
}

QCoro::Task<void> CustomerDeletion::run(QStringList ids, bool batch)
{
    if (m_isDeleting || !m_store)
        co_return;
    // This object or the store may be destroyed while the coroutine is suspended; the guarded
    // pointers then read null.
    const QPointer<CustomerDeletion> self(this);
    const QPointer<SessionStore> store = m_store;
    const quint64 epoch = m_epoch;
    const quint64 generation = store->authenticationGeneration();
    const std::optional<QString> token = store->sessionToken();
    m_isDeleting = true;
    m_page.setHint(QString());
    emit changed();

    const Outcome<void> outcome = co_await settle(store->customers().trashCustomers(ids));
    if (!self)
        co_return;
    const bool samePage = epoch == m_epoch && store
        && store->authenticationGeneration() == generation && store->sessionToken() == token;
    if (!samePage) {
        // Another account's page, or the page started afresh: nothing of this run applies.
        if (epoch == m_epoch) {
            // An unchanged epoch means no reset() came, so the flag is still this run's to clear;
            // after a reset it may belong to a newer run.
            m_isDeleting = false;
            m_pendingDelete.reset();
            emit changed();
        }
        co_return;
    }
    if (outcome.succeeded()) {
        m_page.removed(ids, batch);
    } else {
        m_page.setHint(failureText(outcome.failure(), StoreFailure::defaultMessage()));
        if (batch) {
            // The customers trashed before the failure leave with the list read again.
            co_await settle(m_page.reload());
            if (!self || epoch != m_epoch)
                co_return;
        }
    }
    m_isDeleting = false;
    m_pendingDelete.reset();
    emit changed();
}

void CustomerDeletion::reset()
{
    // A suspended run() finds the new epoch when it resumes and leaves the state alone; the store
    // call it awaits is not cancelled.
    ++m_epoch;
    m_isDeleting = false;
    m_pendingDelete.reset();
    emit changed();
}
