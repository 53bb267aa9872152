/*
 * Sends the account calls of KelvraAPI: e-mail codes, profile and e-mail changes, push
 * registration, account deletion and fault reports. A coroutine builds its body or request, awaits
 * one request helper and then checks or converts the answer. Where a void method has no check, a
 * helper that returns normally counts as success; deletion and the two profile writes also demand
 * proof in the answer. No exception is caught here, so one thrown by a helper reaches the awaiting
 * caller. Parameters are taken by value, which keeps them alive in the coroutine frame while the
 * request is pending.
 */
#include "AccountDeletionChoice.h"
#include "AccountDeletionRequirement.h"
#include "EmailChangeRequest.h"
#include "FaultReport.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "ProfileEmailCodeRequest.h"
#include "ProfileUpdate.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int emailCheckTimeoutSeconds = 30;
constexpr int pushTimeoutSeconds = 15;
constexpr int deletionTimeoutSeconds = 45;
constexpr int emailCodeTimeoutSeconds = 30;
constexpr int deletionPlanTimeoutSeconds = 20;
constexpr int faultReportTimeoutSeconds = 60;

// The "viewer" of a profile or e-mail write; "没写下" without a readable one.
KelvraViewer writtenViewer(const QJsonObject &answer)
{
    const QJsonValue value = answer.value(QLatin1String("viewer"));
    std::optional<KelvraViewer> viewer;
    // A missing, null or non-object value leaves the optional empty and so ends in the same
    // exception as an object that fromJson can't read.
    if (value.isObject())
        viewer = KelvraViewer::fromJson(value.toObject());
    // QT_TRANSLATE_NOOP marks the text for translation but yields it unchanged, so the exception
    // carries the source text as its lookup key.
    if (!viewer)
        throw KelvraAPIError::unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下")));
    return *viewer;
}

} // namespace

QCoro::Task<void> KelvraAPI::checkProfileEmailCode(QString token, QString oldCode,
                                                   CancelToken cancel) const
{
    const QJsonObject body = {{QStringLiteral("oldCode"), oldCode}};
    co_await postJSON(QStringLiteral("app/auth/profile-email/check"), body, token,
                      emailCheckTimeoutSeconds, cancel);
}

QCoro::Task<bool> KelvraAPI::registerPushDevice(QString token, QString deviceToken,
                                                QString environment, CancelToken cancel) const
{
    const QJsonObject body = {{QStringLiteral("deviceToken"), deviceToken},
                              {QStringLiteral("environment"), environment}};
    const QJsonObject answer = co_await postJSON(QStringLiteral("app/push/apple/devices"), body,
                                                 token, pushTimeoutSeconds, cancel);
    // Both flags must be true: ready true with registered false gives false. That outcome is
    // returned, not thrown, so the caller has to look at the result.
    co_return jsonFlag(answer.value(QLatin1String("ready"))) == true
        && jsonFlag(answer.value(QLatin1String("registered"))) == true;
}

QCoro::Task<void> KelvraAPI::deleteAccount(QString token, QList<AccountDeletionChoice> choices,
                                           CancelToken cancel) const
{
    KelvraRequest request;
    QJsonObject body;
    // The choices select the endpoint: an empty list sends DELETE app/account with the body {},
    // while one or more go as POST app/account/delete, in their given order and with confirmed
    // set.
    if (choices.isEmpty()) {
        request.method = "DELETE";
        request.path = QStringLiteral("app/account");
    } else {
        QJsonArray entries;
        for (const AccountDeletionChoice &choice : choices)
            entries.append(choice.toJson());
        request.method = "POST";
        request.path = QStringLiteral("app/account/delete");
        body.insert(QStringLiteral("confirmed"), true);
        body.insert(QStringLiteral("choices"), entries);
    }
    request.token = token;
    request.jsonBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.timeoutSeconds = deletionTimeoutSeconds;

    const QJsonObject answer = co_await send(request, cancel);
    // Completing the request isn't enough. Unless deleted reads as true the caller gets an
    // exception, so a normal return means the server confirmed the deletion.
    if (jsonFlag(answer.value(QLatin1String("deleted"))) != true)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销未完成，请重试")));
}

QCoro::Task<void> KelvraAPI::sendProfileEmailCode(QString token, ProfileEmailCodeRequest request,
                                                  CancelToken cancel) const
{
    co_await postJSON(QStringLiteral("app/auth/profile-email/code"), request.toJson(), token,
                      emailCodeTimeoutSeconds, cancel);
}

QCoro::Task<KelvraViewer> KelvraAPI::updateProfile(QString token, ProfileUpdate update,
                                                   CancelToken cancel) const
{
    // Uses the same PATCH app/me as changeEmail, so the body alone tells the two writes apart.
    // Both return the viewer found in the answer, not the values sent.
    const QJsonObject answer
        = co_await patchJSON(QStringLiteral("app/me"), update.toJson(), token, cancel);
    co_return writtenViewer(answer);
}

QCoro::Task<KelvraViewer> KelvraAPI::changeEmail(QString token, EmailChangeRequest request,
                                                 CancelToken cancel) const
{
    const QJsonObject answer
        = co_await patchJSON(QStringLiteral("app/me"), request.toJson(), token, cancel);
    co_return writtenViewer(answer);
}

QCoro::Task<QList<AccountDeletionRequirement>>
KelvraAPI::fetchDeletionPlan(QString token, CancelToken cancel) const
{
    const QJsonObject answer = co_await get(QStringLiteral("app/account/deletion-plan"), token, {},
                                            deletionPlanTimeoutSeconds, cancel);
    co_return readDeletionRequirements(answer);
}

QCoro::Task<void> KelvraAPI::sendFaultReport(QString token, FaultReport report,
                                             CancelToken cancel) const
{
    co_await postJSON(QStringLiteral("app/fault-reports"), report.toJson(), token,
                      faultReportTimeoutSeconds, cancel);
}
