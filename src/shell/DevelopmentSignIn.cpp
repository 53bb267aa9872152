#include "DevelopmentSignIn.h"

#include "KelvraAPIError.h"
#include "SessionStore.h"
#include "SignInOperations.h"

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
    try {
        co_await store->signIn().signInForDevelopment(credentials.account, credentials.password);
    } catch (const KelvraAPIError &error) {
        co_return error.errorDescription();
    } catch (...) {
        co_return QStringLiteral("登录失败，请重试");
    }
    co_return QString();
}
