/*
 * Covers projects, project options, videos and customers: listing, creating, changing and moving
 * to trash. The coroutines take their URLs from the path helpers, and the written… and require…
 * helpers turn an answer without a readable record into an unavailable error. Those helpers are
 * plain functions that run after the awaited request has finished, and what they throw travels
 * through the coroutine to its awaiting caller. Trash calls take another route, through
 * sendTrashDeletion, which receives this API object and the finished path.
 */
#include "AppCustomerRecord.h"
#include "CustomerRequest.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "KelvraVideoRecord.h"
#include "ProjectOptionRequest.h"
#include "ProjectOptions.h"
#include "ProjectRequest.h"
#include "TrashDeletion.h"

#include <QJsonArray>

namespace {

constexpr int writeTimeoutSeconds = 15;
constexpr int listTimeoutSeconds = 45;

// Ids enter a URL only through pathSegment, here and in the two helpers below. An id appended
// directly would skip whatever that function does to it.
QString projectPath(const QString &id)
{
    return QStringLiteral("app/projects/") + KelvraAPI::pathSegment(id);
}

QString videoPath(const QString &id)
{
    return QStringLiteral("app/videos/") + KelvraAPI::pathSegment(id);
}

QString customerPath(const QString &id)
{
    return QStringLiteral("app/customers/") + KelvraAPI::pathSegment(id);
}

// Expects the record at the root of the answer, not under a key. Creation and update share this
// check, so both fail with the same text.
KelvraProjectRecord writtenProject(const QJsonObject &answer)
{
    auto record = KelvraProjectRecord::fromJson(answer);
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目没写下")));
    return std::move(*record);
}

AppCustomerRecord writtenCustomer(const QJsonObject &answer)
{
    auto customer = AppCustomerRecord::fromJson(answer);
    if (!customer)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "客户没写下")));
    return std::move(*customer);
}

// Reuses the list parser for a single record by wrapping the answer in an array of one element. An
// empty result means that the element was not accepted, which counts as an unconfirmed write.
void requireWrittenVideo(const QJsonObject &answer)
{
    if (KelvraVideoRecord::list(QJsonArray {answer}).isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布记录没写下")));
}

// The flag goes over the wire as text, not as a JSON boolean: true becomes "是" and false becomes
// "否". These strings are protocol values and must not be translated.
QJsonObject giftBody(bool gift)
{
    return {{QStringLiteral("gift"), gift ? QStringLiteral("是") : QStringLiteral("否")}};
}

// Takes a finished resource path, so it has to be applied last: an id "p1" that pathSegment leaves
// unchanged gives app/projects/p1, and then app/projects/p1/trash.
QString trashPath(const QString &path)
{
    return path + QStringLiteral("/trash");
}

} // namespace

QCoro::Task<KelvraProjectRecord> KelvraAPI::saveProject(QString token, ProjectRequest request,
                                                        CancelToken cancel) const
{
    // The await completes first and its answer is then checked, so the caller receives the project
    // as the server returned it and never an echo of the request.
    co_return writtenProject(co_await postJSON(QStringLiteral("app/projects"), request.toJson(),
                                               token, writeTimeoutSeconds, cancel));
}

QCoro::Task<KelvraProjectRecord> KelvraAPI::updateProject(QString token, QString projectId,
                                                          ProjectRequest request,
                                                          CancelToken cancel) const
{
    const QString path = projectPath(projectId);
    // Sends the same request type as saveProject; PATCH and the id in the path make it a change to
    // an existing project.
    co_return writtenProject(co_await patchJSON(path, request.toJson(), token, cancel));
}

QCoro::Task<void> KelvraAPI::trashProject(QString token, QString projectId,
                                          CancelToken cancel) const
{
    const QString path = trashPath(projectPath(projectId));
    co_await sendTrashDeletion(*this, path, token, cancel);
}

QCoro::Task<ProjectOptions>
KelvraAPI::saveProjectOptions(QString token, ProjectOptionRequest request, CancelToken cancel) const
{
    const QJsonObject answer
        = co_await postJSON(QStringLiteral("app/project-options"), request.toJson(), token,
                            writeTimeoutSeconds, cancel);
    // An unreadable answer throws instead of yielding empty options, so the caller can't mistake
    // it for a project setup without options.
    auto options = ProjectOptions::fromJson(answer);
    if (!options)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目选项响应不完整，请刷新")));
    co_return std::move(*options);
}

QCoro::Task<QList<KelvraVideoRecord>> KelvraAPI::fetchVideos(QString token,
                                                             std::optional<QString> projectId,
                                                             std::optional<QString> gift,
                                                             CancelToken cancel) const
{
    QMap<QString, QString> query;
    // A filter that is absent or empty is left out of the query, so passing an empty string has
    // the same effect as nullopt. With projectId "p1" and an empty gift, the query holds projectId
    // alone.
    if (projectId && !projectId->isEmpty())
        query.insert(QStringLiteral("projectId"), *projectId);
    if (gift && !gift->isEmpty())
        query.insert(QStringLiteral("gift"), *gift);
    const QJsonObject answer
        = co_await get(QStringLiteral("app/videos"), token, query, listTimeoutSeconds, cancel);
    // No matching video and a list without readable entries aren't told apart here; the caller
    // gets whatever list makes of "items".
    co_return KelvraVideoRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<QList<AppCustomerRecord>> KelvraAPI::fetchCustomers(QString token,
                                                                CancelToken cancel) const
{
    const QJsonObject answer
        = co_await get(QStringLiteral("app/customers"), token, {}, listTimeoutSeconds, cancel);
    co_return AppCustomerRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<void> KelvraAPI::trashCustomer(QString token, QString customerId,
                                           CancelToken cancel) const
{
    const QString path = trashPath(customerPath(customerId));
    // The API object is passed by reference into an awaited call, so it must stay alive until this
    // task has finished.
    co_await sendTrashDeletion(*this, path, token, cancel);
}

QCoro::Task<AppCustomerRecord> KelvraAPI::createCustomer(QString token, CustomerRequest request,
                                                         CancelToken cancel) const
{
    co_return writtenCustomer(co_await postJSON(QStringLiteral("app/customers"), request.toJson(),
                                                token, writeTimeoutSeconds, cancel));
}

QCoro::Task<AppCustomerRecord> KelvraAPI::updateCustomer(QString token, QString customerId,
                                                         CustomerRequest request,
                                                         CancelToken cancel) const
{
    const QString path = customerPath(customerId);
    co_return writtenCustomer(co_await patchJSON(path, request.toJson(), token, cancel));
}

QCoro::Task<void> KelvraAPI::updateVideoGift(QString token, QString videoId, bool gift,
                                             CancelToken cancel) const
{
    const QString path = videoPath(videoId);
    // The parsed record serves as proof only and is then dropped. A caller that needs the new
    // state has to fetch it.
    requireWrittenVideo(co_await patchJSON(path, giftBody(gift), token, cancel));
}

QCoro::Task<void> KelvraAPI::trashVideo(QString token, QString videoId, CancelToken cancel) const
{
    const QString path = trashPath(videoPath(videoId));
    co_await sendTrashDeletion(*this, path, token, cancel);
}
