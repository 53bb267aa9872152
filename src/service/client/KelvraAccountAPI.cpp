/*
 * Carries out the account's own operations: profile and e-mail changes, code checks, the deletion
 * plan and the deletion, push registration and fault reports. Each function builds a JSON body or
 * request, awaits one call on its KelvraAPI copy and then checks or reads the answer. The two
 * profile writes share writtenViewer, while deletion and push registration count as done only if
 * the answer says so explicitly.
 */
#include "KelvraAccountAPI.h"

#include "AccountDeletionChoice.h"
#include "AccountDeletionRequirement.h"
#include "EmailChangeRequest.h"
#include "FaultReport.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "ProfileEmailCodeRequest.h"
#include "ProfileUpdate.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// All in seconds. The two PATCH calls on "app/me" pass none of these and run under patchJSON's own
// limit.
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
    if (value.isObject())
        viewer = KelvraViewer::fromJson(value.toObject());
    // Reached both when "viewer" is not an object and when fromJson cannot read it. The exchange
    // is over by then, so this error does not prove that the service kept the old values.
    if (!viewer)
        throw KelvraAPIError::unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下")));
    return *viewer;
}

} // namespace

namespace KelvraAccountAPI {

QCoro::Task<void> checkProfileEmailCode(KelvraAPI api, QString token, QString oldCode,
                                        CancelToken cancel)
{
    // The answer is dropped here, so a refused code can reach the caller only as an exception out
    // of postJSON.
    const QJsonObject body = {{QStringLiteral("oldCode"), oldCode}};
    co_await api.postJSON(QStringLiteral("app/auth/profile-email/check"), body, token,
                          emailCheckTimeoutSeconds, cancel);
}

QCoro::Task<bool> registerPushDevice(KelvraAPI api, QString token, QString deviceToken,
                                     QString environment, CancelToken cancel)
{
    const QJsonObject body = {{QStringLiteral("deviceToken"), deviceToken},
                              {QStringLiteral("environment"), environment}};
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/push/apple/devices"), body,
                                                     token, pushTimeoutSeconds, cancel);
    // jsonFlag gives an optional, and an absent one never equals true: {"ready": true} without
    // "registered" yields false, not an error.
    co_return jsonFlag(answer.value(QLatin1String("ready"))) == true
        && jsonFlag(answer.value(QLatin1String("registered"))) == true;
}

QCoro::Task<void> deleteAccount(KelvraAPI api, QString token, QList<AccountDeletionChoice> choices,
                                CancelToken cancel)
{
    // The request is put together by hand because the method and path depend on the choices; both
    // forms then share the token, timeout and confirmation check below.
    KelvraRequest request;
    QJsonObject body;
    // Without choices the account is deleted by a plain DELETE, whose body stays the empty object
    // "{}". With choices it is a POST to another path that carries "confirmed" and one entry per
    // choice, in list order.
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

    const QJsonObject answer = co_await api.send(request, cancel);
    // A missing or unreadable "deleted" differs from true as well, so an answer that merely
    // arrived without an error still throws.
    if (jsonFlag(answer.value(QLatin1String("deleted"))) != true)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销未完成，请重试")));
}

QCoro::Task<void> sendProfileEmailCode(KelvraAPI api, QString token,
                                       ProfileEmailCodeRequest request, CancelToken cancel)
{
    co_await api.postJSON(QStringLiteral("app/auth/profile-email/code"), request.toJson(), token,
                          emailCodeTimeoutSeconds, cancel);
}

QCoro::Task<KelvraViewer> updateProfile(KelvraAPI api, QString token, ProfileUpdate update,
                                        CancelToken cancel)
{
    // Same method and path as changeEmail; only the body built by the request type tells the two
    // writes apart.
    const QJsonObject answer
        = co_await api.patchJSON(QStringLiteral("app/me"), update.toJson(), token, cancel);
    co_return writtenViewer(answer);
}

QCoro::Task<KelvraViewer> changeEmail(KelvraAPI api, QString token, EmailChangeRequest request,
                                      CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.patchJSON(QStringLiteral("app/me"), request.toJson(), token, cancel);
    co_return writtenViewer(answer);
}

QCoro::Task<QList<AccountDeletionRequirement>> fetchDeletionPlan(KelvraAPI api, QString token,
                                                                 CancelToken cancel)
{
    const QJsonObject answer = co_await api.get(QStringLiteral("app/account/deletion-plan"), token,
                                                {}, deletionPlanTimeoutSeconds, cancel);
    // Only reads the plan and changes nothing; the choices for deleteAccount are passed separately
    // by the caller.
    co_return readDeletionRequirements(answer);
}

QCoro::Task<void> sendFaultReport(KelvraAPI api, QString token, FaultReport report,
                                  CancelToken cancel)
{
    // Has the longest limit in this group, 60 seconds. Nothing is read from the answer, so
    // returning normally is the only sign of success.
    co_await api.postJSON(QStringLiteral("app/fault-reports"), report.toJson(), token,
                          faultReportTimeoutSeconds, cancel);
}

} // namespace KelvraAccountAPI
