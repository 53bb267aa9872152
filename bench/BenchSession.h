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
    // From here on the service keeps its answers to reads waiting, until releaseReads: a page
    // that loads as it shows is then timed to its first paint, without the service's work on the
    // load or the page's apply of it, both of which run in this process.
    void holdReads();
    // Answers the reads kept waiting, from the state of now, and stops keeping them.
    void releaseReads();
    FixedClock &clock() { return m_clock; }
    SessionStore &store() { return *m_store; }

private:
    std::unique_ptr<LocalService> m_service;
    FixedClock m_clock;
    BenchVault m_vault;
    std::unique_ptr<SessionStore> m_store;
};
