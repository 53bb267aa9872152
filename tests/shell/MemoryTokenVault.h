#pragma once

#include "SessionTokenVault.h"

// A vault that keeps the token in memory for one test.
class MemoryTokenVault final : public SessionTokenVault
{
public:
    std::optional<QString> token;

    QCoro::Task<std::optional<QString>> readToken() override { co_return token; }
    QCoro::Task<bool> writeToken(QString value) override
    {
        token = value;
        co_return true;
    }
    QCoro::Task<void> removeToken() override
    {
        token.reset();
        co_return;
    }
};
