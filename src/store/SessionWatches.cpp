#include "SessionWatches.h"
#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "CancellableSleep.h"
#include "Clock.h"
#include "DetachedWork.h"
#include "Scheduler.h"
#include "SessionDirectory.h"
#include "ShanghaiCalendar.h"
#include "StoreJob.h"

#include <QPointer>

#include <algorithm>
#include <functional>

SessionWatches::SessionWatches(SessionStore &store)
    : m_store(store)
{ }

QCoro::Task<void> SessionWatches::refreshIfActiveAfterStampChange()
{
    if (m_store.hasActiveWindow())
        co_await m_store.requestRefresh(true, false);
}

namespace {

QCoro::Task<void> runWatchJob(std::shared_ptr<StoreJob> job,
                              std::function<QCoro::Task<void>(CancelToken)> body)
{
    const DetachedWork::Guard running;
    try {
        co_await body(job->token());
    } catch (...) { }
    job->finish();
}

} // namespace

void SessionWatches::startWatches()
{
    m_store.cancelJob(m_store.d->m_midnightWatch);
    m_store.d->m_midnightWatch = m_store.newJob();
    runWatchJob(m_store.d->m_midnightWatch,
                [this](CancelToken cancel) { return runMidnightWatch(cancel); });
    m_store.d->m_collabArmed = true;
    m_store.cancelJob(m_store.d->m_collabWatch);
    m_store.d->m_collabWatch = m_store.newJob();
    runWatchJob(m_store.d->m_collabWatch,
                [this](CancelToken cancel) { return runCollaborationPoll(cancel); });
}

qint64 SessionWatches::millisecondsUntilMidnightWake(const Clock &clock)
{
    const QDateTime now = clock.now();
    const QDateTime next = ShanghaiCalendar::startOfTomorrow(clock);
    const qint64 wait = next.isValid() ? now.msecsTo(next) : qint64(86400) * 1000;
    return std::max<qint64>(wait, 1000) + SessionStore::midnightGraceMilliseconds;
}

QCoro::Task<void> SessionWatches::runMidnightWatch(CancelToken cancel)
{
    // Only the scheduler and the clock are touched while the store may be gone.
    QPointer<SessionStore> self(&m_store);
    Scheduler *scheduler = m_store.d->m_scheduler;
    const Clock *clock = m_store.d->m_clock;
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, millisecondsUntilMidnightWake(*clock), cancel);
        if (cancel.isCancelled())
            co_return;
        if (self) {
            const QString day = ShanghaiCalendar::dayKey(clock->now());
            if (day != self->d->m_shanghaiDay)
                self->setShanghaiDay(day);
        }
        if (self && self->hasActiveWindow())
            co_await self->requestRefresh(true, true);
    }
}

QCoro::Task<void> SessionWatches::runCollaborationPoll(CancelToken cancel)
{
    QPointer<SessionStore> self(&m_store);
    Scheduler *scheduler = m_store.d->m_scheduler;
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, SessionStore::pollIntervalMilliseconds, cancel);
        if (cancel.isCancelled())
            co_return;
        if (self)
            co_await self->checkCollaborationStamp();
    }
}

QCoro::Task<void> SessionWatches::checkCollaborationStamp()
{
    QPointer<SessionStore> self(&m_store);
    const QDateTime now = m_store.d->m_clock->now();
    if (!m_store.hasActiveWindow() || !m_store.d->m_collabArmed || m_store.d->m_collabPullInFlight
        || m_store.d->m_source != SessionSource::Account || m_store.d->m_writeBusyCount != 0
        || m_store.d->m_lastCollabPollAt.msecsTo(now) < SessionStore::pollIntervalMilliseconds
        || !m_store.d->m_sessionToken)
        co_return;
    const QString token = *m_store.d->m_sessionToken;
    const auto watch = m_store.d->m_collabWatch;
    m_store.d->m_collabPullInFlight = true;
    m_store.d->m_lastCollabPollAt = now;

    std::optional<std::pair<qint64, qint64>> answer;
    try {
        answer = co_await m_store.d->m_api.fetchCollabStamp(token,
                                                         watch ? watch->token() : CancelToken());
    } catch (...) { }
    if (!self)
        co_return;
    const auto end = [&] { m_store.d->m_collabPullInFlight = false; };
    if (!answer || (watch && watch->isCancelled()) || !m_store.hasActiveWindow()
        || m_store.d->m_source != SessionSource::Account || m_store.d->m_sessionToken != token) {
        end();
        co_return;
    }
    const auto [stamp, serverCursor] = *answer;
    if (!m_store.d->m_collabStamp) {
        if (!m_store.d->m_refreshInFlight)
            m_store.startDetached(refreshIfActive());
        const bool loaded = co_await m_store.reloadDirectory(token);
        if (!self)
            co_return;
        if (loaded && m_store.d->m_sessionToken == token)
            m_store.d->m_collabStamp = stamp;
        end();
        co_return;
    }
    if (stamp == *m_store.d->m_collabStamp) {
        if (m_store.d->m_taskCursor.value_or(0) < serverCursor && !m_store.d->m_refreshInFlight)
            m_store.startDetached(refreshIfActive());
        end();
        co_return;
    }
    const bool loaded = co_await m_store.reloadDirectory(token);
    if (!self)
        co_return;
    if (loaded && m_store.d->m_sessionToken == token) {
        m_store.d->m_collabStamp = stamp;
        ++m_store.d->m_directoryGeneration;
        m_store.markChanged();
    }
    if (!m_store.d->m_refreshInFlight && m_store.d->m_sessionToken == token)
        m_store.startDetached(refreshIfActiveAfterStampChange());
    end();
}

QCoro::Task<void> SessionWatches::refreshIfActive()
{
    if (m_store.hasActiveWindow())
        co_await m_store.requestRefresh(true, false);
}

QCoro::Task<void> SessionWatches::handleAppActivation()
{
    if (m_store.d->m_source != SessionSource::Account || m_store.d->m_writeBusyCount != 0
        || m_store.d->m_refreshInFlight)
        co_return;
    const QDateTime now = m_store.d->m_clock->now();
    const QString day = ShanghaiCalendar::dayKey(now);
    if (day != m_store.d->m_shanghaiDay) {
        m_store.setShanghaiDay(day);
    } else if (m_store.d->m_lastRefreshedAt
               && m_store.d->m_lastRefreshedAt->msecsTo(now)
                   < SessionStore::activationRefreshMilliseconds) {
        co_return;
    }
    const bool silent = !m_store.d->m_remoteTasks.isEmpty() || !m_store.d->m_remoteProjects.isEmpty()
        || m_store.d->m_projectsUnavailable;
    co_await m_store.requestRefresh(silent, true);
}

void SessionWatches::rollShanghaiDay()
{
    const QString day = ShanghaiCalendar::dayKey(m_store.d->m_clock->now());
    if (day != m_store.d->m_shanghaiDay)
        m_store.setShanghaiDay(day);
}

void SessionWatches::beginWriteBusy()
{
    ++m_store.d->m_writeBusyCount;
    if (m_store.d->m_writeBusyReveal)
        return;
    m_store.d->m_writeBusyReveal = m_store.newJob();
    runWatchJob(m_store.d->m_writeBusyReveal,
                [this](CancelToken cancel) { return revealWriteBusy(cancel); });
}

QCoro::Task<void> SessionWatches::revealWriteBusy(CancelToken cancel)
{
    QPointer<SessionStore> self(&m_store);
    co_await cancellableSleep(*m_store.d->m_scheduler, SessionStore::writeBusyStepMilliseconds,
                              cancel);
    if (!self || cancel.isCancelled())
        co_return;
    if (m_store.d->m_writeBusyCount > 0 && !m_store.d->m_showsWriteBusy) {
        m_store.d->m_showsWriteBusy = true;
        m_store.markChanged();
    }
}

void SessionWatches::endWriteBusy()
{
    m_store.d->m_writeBusyCount = std::max<qint64>(0, m_store.d->m_writeBusyCount - 1);
    if (m_store.d->m_writeBusyCount > 0)
        return;
    m_store.cancelJob(m_store.d->m_writeBusyReveal);
    if (m_store.d->m_showsWriteBusy) {
        m_store.d->m_showsWriteBusy = false;
        m_store.markChanged();
    }
}

void SessionWatches::schedulePullAfterWrite()
{
    m_store.cancelJob(m_store.d->m_pullAfterWriteTask);
    m_store.d->m_pullAfterWriteTask = m_store.newJob();
    runWatchJob(m_store.d->m_pullAfterWriteTask,
                [this](CancelToken cancel) { return runPullAfterWrite(cancel); });
}

QCoro::Task<void> SessionWatches::runPullAfterWrite(CancelToken cancel)
{
    QPointer<SessionStore> self(&m_store);
    Scheduler *scheduler = m_store.d->m_scheduler;
    co_await cancellableSleep(*scheduler, SessionStore::pullAfterWriteMilliseconds, cancel);
    while (self && !cancel.isCancelled() && self->d->m_writeBusyCount > 0)
        co_await cancellableSleep(*scheduler, SessionStore::writeBusyStepMilliseconds, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    co_await m_store.requestRefresh(true, false);
}
