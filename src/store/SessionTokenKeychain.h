#pragma once

#include "SessionTokenVault.h"

// The session token as one item of the freedesktop Secret Service, through QtKeychain.
// Never falls back to plain text: without a Secret Service nothing is stored.
class SessionTokenKeychain final : public SessionTokenVault
{
public:
    static constexpr int defaultTimeoutMilliseconds = 5000;

    explicit SessionTokenKeychain(QString service = QStringLiteral("kelvra"),
                                  QString key = QStringLiteral("session-token"),
                                  int timeoutMilliseconds = defaultTimeoutMilliseconds);

    QCoro::Task<std::optional<QString>> readToken() override;
    QCoro::Task<bool> writeToken(QString token) override;
    QCoro::Task<void> removeToken() override;

    // The one read at start-up, before the window is sized: waits in a local event loop for at
    // most `timeoutMilliseconds`. Absent for no item, an empty item or no answer.
    std::optional<QString> readAtStartup(int timeoutMilliseconds);

private:
    QString m_service;
    QString m_key;
    int m_timeoutMilliseconds;
};
