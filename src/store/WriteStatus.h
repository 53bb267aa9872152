#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CancelToken;
class StoreContext;
class StoreJob;

// The writes in flight: how many, the busy mark shown once they have run for a moment, the
// last write's error, and the pull that follows a write once no write is running.
class WriteStatus
{
public:
    explicit WriteStatus(StoreContext &context);
    ~WriteStatus();

    qint64 busyCount() const { return m_busyCount; }
    bool showsBusy() const { return m_showsBusy; }
    const std::optional<QString> &error() const { return m_error; }

    void beginBusy();
    void endBusy();
    void setError(const std::optional<QString> &error);
    // A silent refresh a moment after the last write; a later write starts the wait again.
    void schedulePull();
    // The pending pull and the busy mark's reveal are dropped (sign-out, the store going).
    void cancelPull();
    void cancelAll();

private:
    QCoro::Task<void> revealBusy(CancelToken cancel);
    QCoro::Task<void> runPull(CancelToken cancel);

    StoreContext &m_context;
    qint64 m_busyCount = 0;
    bool m_showsBusy = false;
    std::optional<QString> m_error;
    std::shared_ptr<StoreJob> m_busyReveal;
    std::shared_ptr<StoreJob> m_pull;
};
