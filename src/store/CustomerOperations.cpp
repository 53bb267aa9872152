/*
 * Keeps the customer list and sends the customer and video requests through the store context.
 * Loading replaces the list, while creating or updating merges the one returned record into it.
 * Changes to the kept state pass through changed(), which raises the revision and marks the store.
 * Videos are not kept here: loading hands them to the caller, and the video writes end with a
 * refresh.
 */
#include "CustomerOperations.h"
#include "KelvraProjectsAPI.h"
#include "StoreInternals.h"

#include "AppCustomerRecord.h"
#include "CustomerRequest.h"
#include "KelvraAPI.h"
#include "KelvraVideoRecord.h"
#include "RecordLists.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "VideoUpdateRequest.h"

CustomerOperations::CustomerOperations(StoreContext &context)
    : m_context(context)
{ }

void CustomerOperations::changed()
{
    // Raised before the store is marked, so that whoever reacts to the mark already reads the new
    // number.
    ++m_revision;
    m_context.markChanged();
}

void CustomerOperations::setCustomerTypesAvailable(bool available)
{
    // An unchanged value must not raise the revision, or readers that compare it would see a
    // change where there is none.
    if (m_customerTypesAvailable == available)
        return;
    m_customerTypesAvailable = available;
    changed();
}

void CustomerOperations::clear()
{
    // Clearing an empty list is no change either, so repeated calls leave the revision alone.
    if (m_customers.isEmpty())
        return;
    m_customers.clear();
    changed();
}

void CustomerOperations::keep(const AppCustomerRecord &customer, quint64 generation)
{
    // The saved record belongs to the session that sent it. If the generation was 7 at the request
    // and is 8 now, the customer is dropped from the local state, though the caller still receives
    // it.
    if (m_context.store().authenticationGeneration() != generation)
        return;
    keepById(m_customers, customer);
    changed();
}

QCoro::Task<QList<AppCustomerRecord>> CustomerOperations::loadCustomers()
{
    const KelvraAPI &api = m_context.api();
    // The answer replaces the whole list, including customers saved locally since the last load,
    // and counts as a change even when it is equal.
    co_return co_await m_context.write<QList<AppCustomerRecord>>(
        WriteRules::read(),
        [&api](QString token) { return KelvraProjectsAPI::fetchCustomers(api, token); },
        [this](QList<AppCustomerRecord> &customers) {
            m_customers = customers;
            changed();
        });
}

QCoro::Task<void> CustomerOperations::trashCustomers(QStringList ids)
{
    const KelvraAPI &api = m_context.api();
    co_await m_context.writeEach(
        WriteRules::read(), ids,
        [&api](QString id, QString token) {
            return KelvraProjectsAPI::trashCustomer(api, token, id);
        },
        BatchEnd::Nothing);
}

QCoro::Task<AppCustomerRecord> CustomerOperations::createCustomer(QString name, QString kind,
                                                                  std::optional<QString> phone)
{
    const CustomerRequest request {.name = name, .kind = kind, .phone = phone};
    const KelvraAPI &api = m_context.api();
    // Taken before the request starts. Read inside the callback, it would be the current
    // generation and the check in keep() could not notice a new session.
    const quint64 generation = m_context.store().authenticationGeneration();
    co_return co_await m_context.write<AppCustomerRecord>(
        WriteRules::unguarded(),
        [&api, request](QString token) {
            return KelvraProjectsAPI::createCustomer(api, token, request);
        },
        [this, generation](AppCustomerRecord &created) { keep(created, generation); });
}

QCoro::Task<AppCustomerRecord> CustomerOperations::updateCustomer(AppCustomerRecord customer,
                                                                  bool sendPhone)
{
    CustomerRequest request {
        .name = customer.name, .kind = customer.kind, .projectIds = customer.projectIds};
    // Without sendPhone the phone stays unset in the request, whatever the customer record holds.
    if (sendPhone)
        request.phone = customer.phone;
    const KelvraAPI &api = m_context.api();
    const QString id = customer.id;
    const quint64 generation = m_context.store().authenticationGeneration();
    // The write runs under unguarded rules, so the session check for the local list is the one in
    // keep().
    co_return co_await m_context.write<AppCustomerRecord>(
        WriteRules::unguarded(),
        [&api, id, request](QString token) {
            return KelvraProjectsAPI::updateCustomer(api, token, id, request);
        },
        [this, generation](AppCustomerRecord &updated) { keep(updated, generation); });
}

QCoro::Task<QList<KelvraVideoRecord>> CustomerOperations::loadVideos()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QList<KelvraVideoRecord>>(
        [&api](QString token) { return KelvraProjectsAPI::fetchVideos(api, token); });
}

QCoro::Task<void> CustomerOperations::updateVideo(QString videoId, VideoUpdateRequest request)
{
    const KelvraAPI &api = m_context.api();
    // The request is copied into the callable, and the rules ask for the full refresh once the
    // write is done.
    co_await m_context.write(WriteRules::read().then(WriteRules::After::FullRefresh),
                             [&api, videoId, request](QString token) {
                                 return KelvraProjectsAPI::updateVideo(api, token, videoId,
                                                                       request);
                             });
}

QCoro::Task<void> CustomerOperations::updatePublishedVideo(QStringList videoIds, bool gift)
{
    const KelvraAPI &api = m_context.api();
    // One request per video id, all with the same gift value; the refresh belongs to the end of
    // the batch and does not follow each request.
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
    // Differs from the gift change in its end: the refresh here is tied to the same session.
    co_await m_context.writeEach(
        WriteRules::unguarded(), videoIds,
        [&api](QString id, QString token) { return KelvraProjectsAPI::trashVideo(api, token, id); },
        BatchEnd::RefreshSameSession);
}
