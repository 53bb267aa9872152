#include "BenchSession.h"

#include "AwaitOutcome.h"
#include "KelvraAPI.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "ServiceState.h"
#include "SessionStore.h"
#include "SignInOperations.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <limits>

namespace {
constexpr int guardMilliseconds = 30 * 60 * 1000;
}

BenchSession::BenchSession(const QDateTime &now, const std::function<void(ServiceState &)> &seed,
                           bool activeWindow)
    : m_service(std::make_unique<LocalService>())
    , m_clock(now)
{
    ServiceState &state = m_service->state();
    state.clock().set(now);
    state.reset();
    state.setTaskPageSize(1000);
    m_service->listenOnLoopback();
    seed(state);

    const QString token = SampleOrganisation::tokenFor(SampleOrganisation::superAdminId);
    SessionStoreEnvironment environment;
    environment.baseURL = m_service->baseURL();
    environment.clock = &m_clock;
    environment.tokenVault = &m_vault;
    environment.hasActiveWindow = [activeWindow] { return activeWindow; };
    m_store = std::make_unique<SessionStore>(environment);
    const auto viewer
        = awaitOutcome(KelvraAPI(m_service->baseURL()).fetchViewer(token), guardMilliseconds);
    // Signed in as the sign-in pages do; the refresh asked for waits for the load it starts.
    m_store->signIn().applySignIn(token, *viewer.value);
    awaitOutcome(m_store->requestRefresh(true, false), guardMilliseconds);
    // That request joined the sign-in's load, so its await ends with that load and the run it
    // queued follows. The benchmarks start once that run is over too: otherwise the service
    // answers it, in this process, inside the first iterations they time.
    QDeadlineTimer guard(guardMilliseconds);
    while (m_store->isRefreshing() && !guard.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(10, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

BenchSession::~BenchSession() = default;

void BenchSession::holdReads()
{
    m_service->addFault({.method = "GET",
                         .kind = LocalFault::Kind::Hold,
                         .times = std::numeric_limits<int>::max()});
}

void BenchSession::releaseReads()
{
    m_service->clearFaults();
    while (m_service->releaseHeld()) { }
}
