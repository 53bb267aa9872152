#pragma once

#include "SessionTokenVault.h"

// A keychain in memory for the suites that are not about the keychain. A refusing one stands
// for a machine where no keychain answers: it keeps nothing and every write fails.
class MemoryVault final : public SessionTokenVault
{
public:
    enum class Writes { Kept, Refused };

    explicit MemoryVault(Writes writes = Writes::Kept)
        : m_writes(writes)
    { }

    std::optional<QString> token;
    int writes = 0;
    int removals = 0;

    // A copy: co_return of the member itself would move it out, and a second read finds it empty.
    QCoro::Task<std::optional<QString>> readToken() override
    {
        co_return std::optional<QString>(token);
    }
    QCoro::Task<bool> writeToken(QString value) override
    {
        ++writes;
        if (m_writes == Writes::Refused)
            co_return false;
        token = std::move(value);
        co_return true;
    }
    QCoro::Task<void> removeToken() override
    {
        ++removals;
        token.reset();
        co_return;
    }

private:
    Writes m_writes;
};
