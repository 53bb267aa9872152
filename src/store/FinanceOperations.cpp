#include "FinanceOperations.h"
#include "KelvraFinanceAPI.h"

#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "FinanceTransactionRequest.h"
#include "KelvraAPI.h"
#include "StoreContext.h"

FinanceOperations::FinanceOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<QList<AppReceiptRecord>> FinanceOperations::loadFinanceTransactions()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QList<AppReceiptRecord>>(
        [&api](QString token) { return KelvraFinanceAPI::fetchTransactions(api, token); });
}

QCoro::Task<void> FinanceOperations::saveFinanceTransaction(std::optional<QString> id,
                                                            FinanceTransactionRequest request)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.write(WriteRules::read().then(WriteRules::After::FullRefresh),
                             [&api, id, request](QString token) {
                                 return KelvraFinanceAPI::saveTransaction(api, token, id, request);
                             });
}

QCoro::Task<QList<AppFinanceTaskChoice>> FinanceOperations::loadFinanceTaskChoices()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QList<AppFinanceTaskChoice>>(
        [&api](QString token) { return KelvraFinanceAPI::fetchFinanceTaskChoices(api, token); });
}

QCoro::Task<QStringList> FinanceOperations::loadFinanceCategories(std::optional<QString> name)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QStringList>([&api, name](QString token) {
        return KelvraFinanceAPI::fetchFinanceCategories(api, token, name);
    });
}

QCoro::Task<void> FinanceOperations::trashFinanceTransaction(QStringList ids)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        WriteRules::read(), ids,
        [&api](QString id, QString token) {
            return KelvraFinanceAPI::trashFinanceTransaction(api, token, id);
        },
        BatchEnd::RefreshSameSession);
}
