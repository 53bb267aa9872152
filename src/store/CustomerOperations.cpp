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
    const CustomerRequest request {.name = name, .kind = kind, .phone = phone};
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<AppCustomerRecord>(
        WriteRules::unguarded(), [&api, request](QString token) {
            return KelvraProjectsAPI::createCustomer(api, token, request);
        });
}

QCoro::Task<AppCustomerRecord> CustomerOperations::updateCustomer(AppCustomerRecord customer,
                                                                  bool sendPhone)
{
    CustomerRequest request {
        .name = customer.name, .kind = customer.kind, .projectIds = customer.projectIds};
    if (sendPhone)
        request.phone = customer.phone;
    const KelvraAPI &api = m_context.api();
    const QString id = customer.id;
    co_return co_await m_context.write<AppCustomerRecord>(
        WriteRules::unguarded(), [&api, id, request](QString token) {
            return KelvraProjectsAPI::updateCustomer(api, token, id, request);
        });
}

QCoro::Task<void> CustomerOperations::updatePublishedVideo(QStringList videoIds, bool gift)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        WriteRules::unguarded(), videoIds,
        [&api, gift](QString id, QString token) {
            return KelvraProjectsAPI::updateVideoGift(api, token, id, gift);
        },
        BatchEnd::RefreshAnySession);
}

QCoro::Task<void> CustomerOperations::trashPublishedVideo(QStringList videoIds)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        WriteRules::unguarded(), videoIds,
        [&api](QString id, QString token) { return KelvraProjectsAPI::trashVideo(api, token, id); },
        BatchEnd::RefreshSameSession);
}
