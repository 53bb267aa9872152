#include "CustomerOperations.h"
#include "KelvraProjectsAPI.h"

#include "AppCustomerRecord.h"
#include "CustomerRequest.h"
#include "KelvraAPI.h"
#include "StoreContext.h"

CustomerOperations::CustomerOperations(StoreContext &context)
    : m_context(context)
{ }

QCoro::Task<AppCustomerRecord> CustomerOperations::createCustomer(QString name, QString kind,
                                                                  std::optional<QString> phone)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    const CustomerRequest request {.name = name, .kind = kind, .phone = phone};
    co_return co_await m_context.refusalSignsOut(
        KelvraProjectsAPI::createCustomer(m_context.api(), check.token, request), check.token);
}

QCoro::Task<AppCustomerRecord> CustomerOperations::updateCustomer(AppCustomerRecord customer,
                                                                  bool sendPhone)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    CustomerRequest request {
        .name = customer.name, .kind = customer.kind, .projectIds = customer.projectIds};
    if (sendPhone)
        request.phone = customer.phone;
    co_return co_await m_context.refusalSignsOut(
        KelvraProjectsAPI::updateCustomer(m_context.api(), check.token, customer.id, request),
        check.token);
}

QCoro::Task<void> CustomerOperations::updatePublishedVideo(QStringList videoIds, bool gift)
{
    const KelvraAPI *api = &m_context.api();
    co_await m_context.batchThenRefresh(
        videoIds,
        [api, gift](QString id, QString token) {
            return KelvraProjectsAPI::updateVideoGift(*api, token, id, gift);
        },
        StoreContext::AfterBatch::RefreshAnySession);
}

QCoro::Task<void> CustomerOperations::trashPublishedVideo(QStringList videoIds)
{
    const KelvraAPI *api = &m_context.api();
    co_await m_context.batchThenRefresh(
        videoIds,
        [api](QString id, QString token) { return KelvraProjectsAPI::trashVideo(*api, token, id); },
        StoreContext::AfterBatch::RefreshSameSession);
}
