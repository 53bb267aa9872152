/*
 * Holds the ledger's transactions, categories and task choices, and sends every request through
 * the context's write() or writeEach(). The three loads replace their part of the state with the
 * answer and raise the revision. Saving merges nothing and relies on the refresh requested after
 * it. Trashing removes records locally, one batch at a time, even when the batch ends in an
 * exception.
 */
#include "FinanceOperations.h"
#include "KelvraFinanceAPI.h"
#include "StoreInternals.h"

#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "FinanceTransactionRequest.h"
#include "KelvraAPI.h"
#include "SessionStore.h"
#include "StoreContext.h"

#include <QPointer>

FinanceOperations::FinanceOperations(StoreContext &context)
    : m_context(context)
{ }

void FinanceOperations::changed()
{
    ++m_revision;
    m_context.markChanged();
}

void FinanceOperations::clear()
{
    // An empty ledger that was read still counts as state: m_transactions is then set, so clearing
    // resets it to "not read" and reports a change.
    if (!m_transactions && m_categories.isEmpty() && m_taskChoices.isEmpty())
        return;
    m_transactions.reset();
    m_categories.clear();
    m_taskChoices.clear();
    changed();
}

QCoro::Task<QList<AppReceiptRecord>> FinanceOperations::loadFinanceTransactions()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<QList<AppReceiptRecord>>(
        WriteRules::read(),
        [&api](QString token) { return KelvraFinanceAPI::fetchTransactions(api, token); },
        [this](QList<AppReceiptRecord> &records) {
            m_transactions = records;
            changed();
        });
}

QCoro::Task<void> FinanceOperations::saveFinanceTransaction(std::optional<QString> id,
                                                            FinanceTransactionRequest request)
{
    const KelvraAPI &api = m_context.api();
    // No accept step is passed, so m_transactions is not touched by the save itself; FullRefresh
    // is what the rules ask for afterwards.
    co_await m_context.write(WriteRules::read().then(WriteRules::After::FullRefresh),
                             [&api, id, request](QString token) {
                                 return KelvraFinanceAPI::saveTransaction(api, token, id, request);
                             });
}

QCoro::Task<QList<AppFinanceTaskChoice>> FinanceOperations::loadFinanceTaskChoices()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<QList<AppFinanceTaskChoice>>(
        WriteRules::read(),
        [&api](QString token) { return KelvraFinanceAPI::fetchFinanceTaskChoices(api, token); },
        [this](QList<AppFinanceTaskChoice> &choices) {
            m_taskChoices = choices;
            changed();
        });
}

QCoro::Task<QStringList> FinanceOperations::loadFinanceCategories(std::optional<QString> name)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<QStringList>(
        WriteRules::read(),
        [&api, name](QString token) {
            return KelvraFinanceAPI::fetchFinanceCategories(api, token, name);
        },
        [this](QStringList &categories) {
            // The answer replaces the whole list, also when a name was given to be added.
            m_categories = categories;
            changed();
        });
}

QCoro::Task<void> FinanceOperations::trashFinanceTransaction(QStringList ids)
{
    const KelvraAPI &api = m_context.api();
    // Both are taken before the first await, so that dropTrashed can tell afterwards whether the
    // store still exists and the same sign-in still holds.
    const QPointer<SessionStore> alive = m_context.storePointer();
    const quint64 generation = m_context.store().authenticationGeneration();
    // The records the service took leave the ledger, whatever ends the batch.
    auto trashed = std::make_shared<QStringList>();
    // The id list is shared by the request closure, which fills it, and this one, which reads it.
    // The store pointer is tested first, since the later conditions read members and the context.
    // With ids a and b, where a is taken and b throws, only a leaves the ledger.
    const auto dropTrashed = [this, alive, generation, trashed] {
        if (!alive || trashed->isEmpty() || !m_transactions
            || m_context.store().authenticationGeneration() != generation)
            return;
        StoreChangeBatch batch(m_context);
        if (m_transactions->removeIf(
                [&trashed](const AppReceiptRecord &record) { return trashed->contains(record.id); })
            > 0)
            changed();
    };
    try {
        co_await m_context.writeEach(
            WriteRules::read(), ids,
            [&api, trashed](QString id, QString token) -> QCoro::Task<void> {
                // The id is noted only after the await returns, so a request that throws leaves
                // its record in the ledger.
                co_await KelvraFinanceAPI::trashFinanceTransaction(api, token, id);
                *trashed << id;
            },
            BatchEnd::RefreshSameSession);
    } catch (...) {
        // The records already taken are dropped before the exception goes on to the caller,
        // because the line after the try block is not reached on this path.
        dropTrashed();
        throw;
    }
    dropTrashed();
}
