#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Where the session token is kept between runs. Failures never throw: a vault that cannot be
// reached answers "no token" and drops writes, so the session lasts for this run only.
class SessionTokenVault
{
public:
    virtual ~SessionTokenVault() = default;

    virtual QCoro::Task<std::optional<QString>> readToken() = 0;
    // Answers whether the token was stored.
    virtual QCoro::Task<bool> writeToken(QString token) = 0;
    virtual QCoro::Task<void> removeToken() = 0;
};
