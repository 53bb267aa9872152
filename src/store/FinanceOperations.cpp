#include "FinanceOperations.h"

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
    co_return co_await m_context.readInSession(m_context.api().fetchTransactions(check.token),
                                               check);
}

QCoro::Task<void> FinanceOperations::saveFinanceTransaction(std::optional<QString> id,
                                                            FinanceTransactionRequest request)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_await m_context.readInSession(m_context.api().saveTransaction(check.token, id, request),
                                     check);
    co_await m_context.runFullRefresh();
}

QCoro::Task<QList<AppFinanceTaskChoice>> FinanceOperations::loadFinanceTaskChoices()
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(m_context.api().fetchFinanceTaskChoices(check.token),
                                               check);
}

QCoro::Task<QStringList> FinanceOperations::loadFinanceCategories(std::optional<QString> name)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        m_context.api().fetchFinanceCategories(check.token, name), check);
}

QCoro::Task<void> FinanceOperations::trashFinanceTransaction(QStringList ids)
{
    const KelvraAPI *api = &m_context.api();
    co_await m_context.batchThenRefresh(
        ids, [api](QString id, QString token) { return api->trashFinanceTransaction(token, id); },
        StoreContext::AfterBatch::RefreshSameSession);
}
