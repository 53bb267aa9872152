#pragma once

#include "SessionTokenVault.h"

class QDBusConnection;
class QUrl;

// The session token as one item of the freedesktop Secret Service, through QtKeychain.
// Never falls back to plain text: without a Secret Service nothing is stored.
class SessionTokenKeychain final : public SessionTokenVault
{
public:
    static constexpr int defaultTimeoutMilliseconds = 5000;
    // How long the window waits for a Secret Service that is there but slow to answer.
    static constexpr int startupTimeoutMilliseconds = 400;

    explicit SessionTokenKeychain(QString service = QStringLiteral("kelvra"),
                                  QString key = QStringLiteral("session-token"),
                                  int timeoutMilliseconds = defaultTimeoutMilliseconds);

    // The item key of the token issued by the service at `baseURL`: one item per origin, so a
    // start against another service never reads, sends or replaces this one.
    static QString itemKey(const QUrl &baseURL);

    QCoro::Task<std::optional<QString>> readToken() override;
    QCoro::Task<bool> writeToken(QString token) override;
    QCoro::Task<void> removeToken() override;

    struct StartupRead
    {
        enum class Outcome {
            Read, // the keychain answered; `token` is absent for no item or an empty one
            NoSecretService, // nothing on the session bus can answer: no job was started
            NoAnswer, // the time-out passed first
            Failed, // the keychain answered with an error
        };
        Outcome outcome = Outcome::NoSecretService;
        std::optional<QString> token;
    };

    // The one read at start-up, before the window is sized: asks the bus first whether a Secret
    // Service can answer at all, then waits in a local event loop for at most
    // `timeoutMilliseconds`.
    StartupRead readAtStartup(int timeoutMilliseconds);
    StartupRead readAtStartup(int timeoutMilliseconds, const QDBusConnection &bus);

private:
    QString m_service;
    QString m_key;
    int m_timeoutMilliseconds;
};
