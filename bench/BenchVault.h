#pragma once

#include "SessionTokenVault.h"

// A keychain that keeps nothing: the benchmarks' stores never restore a session.
class BenchVault final : public SessionTokenVault
{
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return std::nullopt; }
    QCoro::Task<bool> writeToken(QString) override { co_return true; }
    QCoro::Task<void> removeToken() override { co_return; }
};
