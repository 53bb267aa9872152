#include "AccountDeletionChoice.h"
#include "JsonReading.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int emailCheckTimeoutSeconds = 30;
constexpr int pushTimeoutSeconds = 15;
constexpr int deletionTimeoutSeconds = 45;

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
    co_return jsonFlag(answer.value(QLatin1String("ready"))) == true
        && jsonFlag(answer.value(QLatin1String("registered"))) == true;
}

QCoro::Task<void> KelvraAPI::deleteAccount(QString token, QList<AccountDeletionChoice> choices,
                                           CancelToken cancel) const
{
    KelvraRequest request;
    QJsonObject body;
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
    if (jsonFlag(answer.value(QLatin1String("deleted"))) != true)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销未完成，请重试")));
}
