#pragma once

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class SessionStore;

// Until the sign-in pages exist: signs the store in with an account and a password taken from
// the environment (KELVRA_DEV_ACCOUNT, KELVRA_DEV_PASSWORD), only against a loopback service.
// The store then keeps the session as after any sign-in.
class DevelopmentSignIn
{
public:
    struct Credentials
    {
        QString account;
        QString password;
    };

    // Present only with both variables set and a loopback base URL.
    static std::optional<Credentials> fromEnvironment(const QUrl &baseURL);
    // Answers the sign-in failure text, or an empty text on success.
    static QCoro::Task<QString> signIn(SessionStore *store, Credentials credentials);
};
