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
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFinanceAPI::fetchTransactions(m_context.api(), check.token), check);
}

QCoro::Task<void> FinanceOperations::saveFinanceTransaction(std::optional<QString> id,
                                                            FinanceTransactionRequest request)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_await m_context.readInSession(
        KelvraFinanceAPI::saveTransaction(m_context.api(), check.token, id, request), check);
    co_await m_context.runFullRefresh();
}

QCoro::Task<QList<AppFinanceTaskChoice>> FinanceOperations::loadFinanceTaskChoices()
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFinanceAPI::fetchFinanceTaskChoices(m_context.api(), check.token), check);
}

QCoro::Task<QStringList> FinanceOperations::loadFinanceCategories(std::optional<QString> name)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFinanceAPI::fetchFinanceCategories(m_context.api(), check.token, name), check);
}

QCoro::Task<void> FinanceOperations::trashFinanceTransaction(QStringList ids)
{
    const KelvraAPI *api = &m_context.api();
    co_await m_context.batchThenRefresh(
        ids,
        [api](QString id, QString token) {
            return KelvraFinanceAPI::trashFinanceTransaction(*api, token, id);
        },
        StoreContext::AfterBatch::RefreshSameSession);
}
