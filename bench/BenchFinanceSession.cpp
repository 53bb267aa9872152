/*
 * Seeds the organisation and ledger, then loads the model once before the constructor returns.
 * Waiting means pumping the event loop, because the service answers from this same process.
 */
#include "BenchFinanceSession.h"

#include "BenchOrganisation.h"
#include "FinancePageModel.h"
#include "ServiceState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

BenchFinanceSession::BenchFinanceSession(
    const QDateTime &now, int projects,
    const std::function<void(ServiceState &, const QDateTime &)> &seedLedger)
    : m_session(
        now,
        [&](ServiceState &state) {
            BenchOrganisation::seed(state, 200, projects, now);
            seedLedger(state, now);
        },
        false)
{
    m_context.store = &m_session.store();
    m_context.clock = &m_session.clock();
    m_model = std::make_unique<FinancePageModel>(m_context);
    bool loaded = false;
    // The coroutine reads its captures through this closure, so the closure is named and outlives
    // the load.
    auto first = [&]() -> QCoro::Task<void> {
        co_await m_model->load();
        loaded = true;
    };
    auto firstLoad = first();
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

BenchFinanceSession::~BenchFinanceSession() = default;

void BenchFinanceSession::releaseReads()
{
    // Released before the wait: held answers would keep the model loading until the minute ran
    // out.
    m_session.releaseReads();
    waitForLoads();
}

void BenchFinanceSession::waitForLoads()
{
    QElapsedTimer waited;
    waited.start();
    while (m_model->isLoading() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
