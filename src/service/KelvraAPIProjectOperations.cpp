#include "AppCustomerRecord.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "KelvraVideoRecord.h"
#include "ProjectOptions.h"

namespace {
constexpr int writeTimeoutSeconds = 15;
constexpr int listTimeoutSeconds = 45;
} // namespace

QCoro::Task<KelvraProjectRecord> KelvraAPI::saveProject(QString token, QJsonObject body,
                                                        CancelToken cancel) const
{
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/projects"), body, token,
                                                 writeTimeoutSeconds, cancel);
    auto record = KelvraProjectRecord::fromJson(answer);
    if (!record)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目没写下")));
    co_return std::move(*record);
}

QCoro::Task<ProjectOptions> KelvraAPI::saveProjectOptions(QString token, QJsonObject body,
                                                          CancelToken cancel) const
{
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/project-options"), body, token,
                                                 writeTimeoutSeconds, cancel);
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
    if (projectId && !projectId->isEmpty())
        query.insert(QStringLiteral("projectId"), *projectId);
    if (gift && !gift->isEmpty())
        query.insert(QStringLiteral("gift"), *gift);
    const QJsonObject answer
        = co_await get(QStringLiteral("app/videos"), token, query, listTimeoutSeconds, cancel);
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
    // A bad id is refused before the probe, so nothing at all is sent for it.
    const QString path
        = QStringLiteral("app/customers/") + pathSegment(customerId) + QStringLiteral("/trash");
    co_await requireCapability(token, cancel);
    co_await deleteJSON(path, token, cancel);
}
