#pragma once

#include "BenchVault.h"
#include "FixedClock.h"

#include <QDateTime>

#include <functional>
#include <memory>

class LocalService;
class ServiceState;
class SessionStore;

// A store signed in as the sample super admin on a local service on loopback, refreshed once;
// `seed` fills the service's organisation first.
class BenchSession
{
public:
    BenchSession(const QDateTime &now, const std::function<void(ServiceState &)> &seed,
                 bool activeWindow);
    ~BenchSession();

    LocalService &service() { return *m_service; }
    FixedClock &clock() { return m_clock; }
    SessionStore &store() { return *m_store; }

private:
    std::unique_ptr<LocalService> m_service;
    FixedClock m_clock;
    BenchVault m_vault;
    std::unique_ptr<SessionStore> m_store;
};
