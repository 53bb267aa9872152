/*
 * Counts the writes in flight and runs two delayed jobs around them, one turning the busy mark on
 * and one refreshing the store. beginBusy and endBusy must come in pairs, because the count they
 * share decides when the mark goes and when a waiting pull may go on. Both jobs are coroutines
 * that look again at the store and their token after sleeping.
 */
#include "WriteStatus.h"
#include "StoreInternals.h"

#include "CancellableSleep.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreJob.h"
#include "StoreTimings.h"

#include <QPointer>

#include <algorithm>

WriteStatus::WriteStatus(StoreContext &context)
    : m_context(context)
{ }

WriteStatus::~WriteStatus()
{
    cancelAll();
}

void WriteStatus::beginBusy()
{
    ++m_busyCount;
    if (m_busyReveal)
        return;
    m_busyReveal = m_context.newJob();
    runStoreJob(m_busyReveal, [this](CancelToken cancel) { return revealBusy(cancel); });
}

QCoro::Task<void> WriteStatus::revealBusy(CancelToken cancel)
{
    QPointer<SessionStore> self = m_context.storePointer();
    co_await cancellableSleep(m_context.scheduler(), StoreTimings::writeBusyStepMilliseconds,
                              cancel);
    // The store may have gone during the sleep, so self is tested before a member is touched.
    if (!self || cancel.isCancelled())
        co_return;
    if (m_busyCount > 0 && !m_showsBusy) {
        m_showsBusy = true;
        m_context.markChanged();
    }
}

void WriteStatus::endBusy()
{
    // Stops at 0: a stray call leaving -1 would make the next beginBusy count 0 and hide that
    // write.
    m_busyCount = std::max<qint64>(0, m_busyCount - 1);
    if (m_busyCount > 0)
        return;
    StoreContext::cancelJob(m_busyReveal);
    if (m_showsBusy) {
        m_showsBusy = false;
        m_context.markChanged();
    }
}

void WriteStatus::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    m_context.markChanged();
}

void WriteStatus::schedulePull()
{
    StoreContext::cancelJob(m_pull);
    m_pull = m_context.newJob();
    runStoreJob(m_pull, [this](CancelToken cancel) { return runPull(cancel); });
}

QCoro::Task<void> WriteStatus::runPull(CancelToken cancel)
{
    QPointer<SessionStore> self = m_context.storePointer();
    Scheduler &scheduler = m_context.scheduler();
    co_await cancellableSleep(scheduler, StoreTimings::pullAfterWriteMilliseconds, cancel);
    // Waits in short steps while writes run, so the refresh does not start in the middle of one.
    while (self && !cancel.isCancelled() && m_busyCount > 0)
        co_await cancellableSleep(scheduler, StoreTimings::writeBusyStepMilliseconds, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    co_await self->requestRefresh(true, false);
}

void WriteStatus::cancelPull()
{
    StoreContext::cancelJob(m_pull);
}

void WriteStatus::cancelAll()
{
    StoreContext::cancelJob(m_pull);
    StoreContext::cancelJob(m_busyReveal);
}
