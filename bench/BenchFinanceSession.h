#pragma once

#include "BenchSession.h"
#include "PageContext.h"

#include <functional>
#include <memory>

class FinancePageModel;

// The finance page's model on a bench service of 200 members and `projects` projects whose ledger
// `seedLedger` fills, loaded once.
class BenchFinanceSession
{
public:
    BenchFinanceSession(const QDateTime &now, int projects,
                        const std::function<void(ServiceState &, const QDateTime &)> &seedLedger);
    ~BenchFinanceSession();

    FinancePageModel &model() { return *m_model; }
    // Until the model's loads end (a minute at most).
    void waitForLoads();
    // Around a page's build: its loads wait for their answers until releaseReads, which answers
    // them and waits for the loads.
    void holdReads() { m_session.holdReads(); }
    void releaseReads();

private:
    BenchSession m_session;
    PageContext m_context;
    std::unique_ptr<FinancePageModel> m_model;
};
