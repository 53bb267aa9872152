/*
 * Creates and edits customers, and marks published videos as gifts or moves them to the trash.
 * Customer writes return the record read from the reply and leave the store's own lists alone.
 * Video writes go out one id at a time under a single session check, stop at the first failure and
 * are followed by a full refresh. That failure is held back until the refresh is over, so the
 * lists show whatever did go through.
 */
#include "SessionStore.h"
#include "SessionStoreRefusal.h"

#include "AppCustomerRecord.h"
#include "KelvraAPIError.h"
#include "KelvraVideoRecord.h"

#include <QJsonArray>
#include <QPointer>

namespace {

constexpr int customerCreateTimeoutSeconds = 15;
constexpr int videoTrashTimeoutSeconds = 15;

// A reply that cannot be read as a customer counts as a failed write, so callers never receive a
// half-filled record.
AppCustomerRecord writtenCustomer(const QJsonObject &reply)
{
    const std::optional<AppCustomerRecord> customer = AppCustomerRecord::fromJson(reply);
    if (!customer)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户没写下")));
    return *customer;
}

} // namespace

QCoro::Task<AppCustomerRecord> SessionStore::createCustomer(QString name, QString kind,
                                                            std::optional<QString> phone)
{
    const SessionCheck check = takeSessionCheck();
    QJsonObject body {{QStringLiteral("name"), name}, {QStringLiteral("kind"), kind}};
    // Without a phone the key is left out altogether, which is not the same as sending an empty
    // one.
    if (phone)
        body.insert(QStringLiteral("phone"), *phone);
    const QJsonObject reply
        = co_await refusalSignsOut(m_api.postJSON(QStringLiteral("app/customers"), body,
                                                  check.token, customerCreateTimeoutSeconds),
                                   check.token);
    co_return writtenCustomer(reply);
}

QCoro::Task<AppCustomerRecord> SessionStore::updateCustomer(AppCustomerRecord customer,
                                                            bool sendPhone)
{
    const SessionCheck check = takeSessionCheck();
    // Name, kind and the full list of project ids are sent on every edit, so the caller has to
    // pass a complete record and not just the changed fields.
    QJsonObject body {
        {QStringLiteral("name"), customer.name},
        {QStringLiteral("kind"), customer.kind},
        {QStringLiteral("projectIds"), QJsonArray::fromStringList(customer.projectIds)}};
    // The phone is sent only on request; otherwise the body does not mention it, whatever the
    // record holds.
    if (sendPhone)
        body.insert(QStringLiteral("phone"), customer.phone);
    const QJsonObject reply = co_await refusalSignsOut(
        m_api.patchJSON(QStringLiteral("app/customers/") + KelvraAPI::pathSegment(customer.id),
                        body, check.token),
        check.token);
    co_return writtenCustomer(reply);
}

QCoro::Task<void> SessionStore::updatePublishedVideo(QStringList videoIds, bool gift)
{
    // Repeated ids are reduced to one, so no video is written twice, and an empty list ends the
    // call before a session is needed.
    const QStringList ids = distinctIds(videoIds);
    if (ids.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    std::exception_ptr failure;
    try {
        for (const QString &id : ids) {
            // A batch never goes on with the token of a session that has ended.
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            // The service takes the flag as text, "是" for yes and "否" for no, not as a JSON
            // boolean.
            const QJsonObject body {
                {QStringLiteral("gift"), gift ? QStringLiteral("是") : QStringLiteral("否")}};
            const QJsonObject reply = co_await refusalSignsOut(
                m_api.patchJSON(QStringLiteral("app/videos/") + KelvraAPI::pathSegment(id), body,
                                check.token),
                check.token);
            // The reply is wrapped in an array of one to use the list reader. An empty result
            // means the record could not be read, which fails the batch here and leaves the
            // remaining ids unsent.
            if (KelvraVideoRecord::list(QJsonArray {reply}).isEmpty())
                throw KelvraAPIError::unavailable(
                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布记录没写下")));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // Unlike the video trash, the gift batch refreshes whichever account is signed in now.
    co_await runFullRefresh();
    // Thrown only now because videos before the failed one were already changed and had to be read
    // back first.
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> SessionStore::trashPublishedVideo(QStringList videoIds)
{
    const QStringList ids = distinctIds(videoIds);
    if (ids.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    std::exception_ptr failure;
    try {
        for (const QString &id : ids) {
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            // Asked before each id, so a capability lost halfway stops the batch at the next
            // video.
            co_await refusalSignsOut(m_api.requireCapability(check.token), check.token);
            KelvraRequest request = KelvraAPI::deleteRequest(QStringLiteral("app/videos/")
                                                                 + KelvraAPI::pathSegment(id)
                                                                 + QStringLiteral("/trash"),
                                                             check.token);
            request.timeoutSeconds = videoTrashTimeoutSeconds;
            co_await refusalSignsOut(m_api.send(request), check.token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // Once the session has ended nothing is refreshed. The request's own failure goes first; if
    // all requests succeeded the caller still gets an unauthorized error.
    if (!sessionCheckHolds(check)) {
        if (failure)
            std::rethrow_exception(failure);
        throw KelvraAPIError::unauthorized();
    }
    co_await runFullRefresh();
    if (failure)
        std::rethrow_exception(failure);
}
