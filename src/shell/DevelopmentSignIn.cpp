#include "DevelopmentSignIn.h"

#include "ErrorText.h"
#include "SessionStore.h"
#include "SignInOperations.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

#include <QHostAddress>

std::optional<DevelopmentSignIn::Credentials>
DevelopmentSignIn::fromEnvironment(const QUrl &baseURL)
{
    const QString account = qEnvironmentVariable("KELVRA_DEV_ACCOUNT").trimmed();
    const QString password = qEnvironmentVariable("KELVRA_DEV_PASSWORD");
    if (account.isEmpty() || password.isEmpty())
        return std::nullopt;
    const QString host = baseURL.host();
    const QHostAddress address(host);
    const bool loopback
        = host == QStringLiteral("localhost") || (!address.isNull() && address.isLoopback());
    if (!loopback)
        return std::nullopt;
    return Credentials {account, password};
}

QCoro::Task<QString> DevelopmentSignIn::signIn(SessionStore *store, Credentials credentials)
{
    const Outcome<void> outcome = co_await settle(
        store->signIn().signInForDevelopment(credentials.account, credentials.password));
    if (outcome.succeeded())
        co_return QString();
    co_return errorText(failureText(
        outcome.failure(), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试"))));
}
