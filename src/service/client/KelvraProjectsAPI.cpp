/*
 * Creates, updates, lists and trashes projects, videos and customers, and saves project options,
 * through coroutines over the API. The helpers above the coroutines build the paths and check the
 * answers to writes, throwing KelvraAPIError when no record can be read. Project and customer
 * writes return the record from the answer, while video writes only check that there is one.
 * Trashing extends an item's path and leaves the exchange to sendTrashDeletion.
 */
#include "KelvraProjectsAPI.h"

#include "AppCustomerRecord.h"
#include "CustomerRequest.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "KelvraVideoRecord.h"
#include "ProjectOptionRequest.h"
#include "ProjectOptions.h"
#include "ProjectRequest.h"
#include "TrashDeletion.h"
#include "VideoUpdateRequest.h"
#include <QJsonArray>

namespace {

// Limits the POST calls; updates go through patchJSON, which is given no timeout here.
constexpr int projectWriteTimeoutSeconds = 15;
constexpr int projectListTimeoutSeconds = 45;

// The three path helpers apply pathSegment in one place each; joining a raw id to a path elsewhere
// would bypass it.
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

// Shared by saveProject and updateProject, so a create and an update fail with the same text.
// Exceptions from the exchange itself pass by without reaching this check.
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

// Uses the list reader as a test: the answer is wrapped in an array of one element, and an empty
// result means that the element was not accepted as a video. The record itself is thrown away.
void requireWrittenVideo(const QJsonObject &answer)
{
    if (KelvraVideoRecord::list(QJsonArray {answer}).isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布记录没写下")));
}

// The flag is sent as text and not as a JSON boolean: true gives {"gift":"是"} and false gives
// {"gift":"否"}.
QJsonObject giftBody(bool gift)
{
    return {{QStringLiteral("gift"), gift ? QStringLiteral("是") : QStringLiteral("否")}};
}

// Expects a finished item path, in which the id has already been through pathSegment.
QString trashPath(const QString &path)
{
    return path + QStringLiteral("/trash");
}

} // namespace

namespace KelvraProjectsAPI {

QCoro::Task<KelvraProjectRecord> saveProject(KelvraAPI api, QString token, ProjectRequest request,
                                             CancelToken cancel)
{
    // The await is the argument of writtenProject, so the check starts only once the exchange has
    // completed.
    co_return writtenProject(co_await api.postJSON(QStringLiteral("app/projects"), request.toJson(),
                                                   token, projectWriteTimeoutSeconds, cancel));
}

QCoro::Task<KelvraProjectRecord> updateProject(KelvraAPI api, QString token, QString projectId,
                                               ProjectRequest request, CancelToken cancel)
{
    const QString path = projectPath(projectId);
    co_return writtenProject(co_await api.patchJSON(path, request.toJson(), token, cancel));
}

QCoro::Task<void> trashProject(KelvraAPI api, QString token, QString projectId, CancelToken cancel)
{
    // The path is kept in the coroutine's own frame, so it stays valid while the deletion is
    // suspended.
    const QString path = trashPath(projectPath(projectId));
    co_await sendTrashDeletion(api, path, token, cancel);
}

QCoro::Task<ProjectOptions> saveProjectOptions(KelvraAPI api, QString token,
                                               ProjectOptionRequest request, CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.postJSON(QStringLiteral("app/project-options"), request.toJson(), token,
                                projectWriteTimeoutSeconds, cancel);
    auto options = ProjectOptions::fromJson(answer);
    // Options that cannot be read are an error and not an empty catalogue, so a caller does not
    // replace its choices with nothing.
    if (!options)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目选项响应不完整，请刷新")));
    co_return std::move(*options);
}

QCoro::Task<QList<KelvraVideoRecord>> fetchVideos(KelvraAPI api, QString token,
                                                  std::optional<QString> projectId,
                                                  std::optional<QString> gift, CancelToken cancel)
{
    QMap<QString, QString> query;
    // Absent and empty mean the same here: an empty projectId with a gift filter gives a query
    // that holds gift alone, and with neither filter the query stays empty.
    if (projectId && !projectId->isEmpty())
        query.insert(QStringLiteral("projectId"), *projectId);
    // The text is passed on unchanged, whereas updateVideoGift takes a bool and picks the wording
    // itself. A caller of this filter has to supply the service's own wording.
    if (gift && !gift->isEmpty())
        query.insert(QStringLiteral("gift"), *gift);
    const QJsonObject answer = co_await api.get(QStringLiteral("app/videos"), token, query,
                                                projectListTimeoutSeconds, cancel);
    // A missing "items" reaches the list reader as an undefined value; no error is raised at this
    // point.
    co_return KelvraVideoRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<QList<AppCustomerRecord>> fetchCustomers(KelvraAPI api, QString token,
                                                     CancelToken cancel)
{
    const QJsonObject answer = co_await api.get(QStringLiteral("app/customers"), token, {},
                                                projectListTimeoutSeconds, cancel);
    co_return AppCustomerRecord::list(answer.value(QLatin1String("items")));
}

QCoro::Task<void> trashCustomer(KelvraAPI api, QString token, QString customerId,
                                CancelToken cancel)
{
    const QString path = trashPath(customerPath(customerId));
    co_await sendTrashDeletion(api, path, token, cancel);
}

QCoro::Task<AppCustomerRecord> createCustomer(KelvraAPI api, QString token, CustomerRequest request,
                                              CancelToken cancel)
{
    // An answer without a readable customer throws even though the POST went through, so a failure
    // here does not show that nothing was stored.
    co_return writtenCustomer(co_await api.postJSON(QStringLiteral("app/customers"),
                                                    request.toJson(), token,
                                                    projectWriteTimeoutSeconds, cancel));
}

QCoro::Task<AppCustomerRecord> updateCustomer(KelvraAPI api, QString token, QString customerId,
                                              CustomerRequest request, CancelToken cancel)
{
    const QString path = customerPath(customerId);
    // The returned customer comes from the answer, so callers should keep it in place of the
    // values they sent.
    co_return writtenCustomer(co_await api.patchJSON(path, request.toJson(), token, cancel));
}

QCoro::Task<void> updateVideoGift(KelvraAPI api, QString token, QString videoId, bool gift,
                                  CancelToken cancel)
{
    const QString path = videoPath(videoId);
    // The body holds the gift key alone, so this request names no other field of the video.
    requireWrittenVideo(co_await api.patchJSON(path, giftBody(gift), token, cancel));
}

QCoro::Task<void> updateVideo(KelvraAPI api, QString token, QString videoId,
                              VideoUpdateRequest request, CancelToken cancel)
{
    const QString path = videoPath(videoId);
    // Goes to the same path as updateVideoGift, but the fields sent are those that the request
    // writes into its JSON.
    requireWrittenVideo(co_await api.patchJSON(path, request.toJson(), token, cancel));
}

QCoro::Task<void> trashVideo(KelvraAPI api, QString token, QString videoId, CancelToken cancel)
{
    const QString path = trashPath(videoPath(videoId));
    // Nothing is returned or inspected here, so a failed deletion can reach the caller only as an
    // exception.
    co_await sendTrashDeletion(api, path, token, cancel);
}

} // namespace KelvraProjectsAPI
