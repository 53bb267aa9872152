#pragma once

#include "CancelToken.h"
#include "KelvraRequest.h"

#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class QNetworkAccessManager;
struct ProjectsReply;

// Client of the business API: the request forms and the one send step.
// A value holding the base URL; every exchange goes through one shared network manager.
class KelvraAPI
{
public:
    static constexpr int patchTimeoutSeconds = 45;
    static constexpr int deleteTimeoutSeconds = 15;
    static constexpr int defaultIdleTimeoutSeconds = 20;
    static constexpr int exchangeLimitSeconds = 60;

    KelvraAPI() = default;
    explicit KelvraAPI(QUrl baseURL);

    QUrl baseURL() const { return m_baseURL; }

    // The request forms.
    static KelvraRequest getRequest(const QString &path, const QString &token,
                                    const QMap<QString, QString> &query, int timeoutSeconds);
    static KelvraRequest postRequest(const QString &path, const QJsonObject &body,
                                     const std::optional<QString> &token, int timeoutSeconds);
    static KelvraRequest patchRequest(const QString &path, const QJsonObject &body,
                                      const QString &token);
    static KelvraRequest deleteRequest(const QString &path, const QString &token);

    QCoro::Task<QJsonObject> get(QString path, QString token, QMap<QString, QString> query,
                                 int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> postJSON(QString path, QJsonObject body, std::optional<QString> token,
                                      int timeoutSeconds, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> patchJSON(QString path, QJsonObject body, QString token,
                                       CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> deleteJSON(QString path, QString token, CancelToken cancel = {}) const;
    QCoro::Task<QJsonObject> send(KelvraRequest request, CancelToken cancel = {}) const;

    // GET "app/projects" (compact; with the related projects when related is true).
    QCoro::Task<ProjectsReply> fetchProjects(QString token, bool related,
                                             CancelToken cancel = {}) const;

    // Fails unless "app/me" lists the "trash-v1" capability.
    QCoro::Task<void> requireCapability(QString token, CancelToken cancel = {}) const;

    // An id as one percent-encoded path segment; throws for an empty id, "." or "..".
    static QString pathSegment(const QString &id);
    // The URL a request goes to.
    QUrl requestURL(const KelvraRequest &request) const;

    // Tests shorten every time-out by this factor (1 in the program).
    static void setTimeoutScale(double scale);
    static double timeoutScale();

    static QNetworkAccessManager *sharedSession();

private:
    QUrl m_baseURL;
};
