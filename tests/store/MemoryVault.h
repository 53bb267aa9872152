#pragma once

#include "SessionTokenVault.h"

// A vault that keeps the token in memory for the test's run.
class MemoryVault final : public SessionTokenVault
{
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return m_token; }
    QCoro::Task<bool> writeToken(QString token) override
    {
        m_token = token;
        co_return true;
    }
    QCoro::Task<void> removeToken() override
    {
        m_token.reset();
        co_return;
    }

private:
    std::optional<QString> m_token;
};
