/*
 * Keeps the store current while the app runs: one loop wakes after midnight in Shanghai to turn
 * the day, another polls a stamp and a cursor for changes on the server, and activation of the app
 * may ask for a refresh. Both loops run as store jobs and end through their cancel tokens; after a
 * wait they look at the token and a guarded store pointer before they go on. A new stamp is
 * accepted only after the directory has been reloaded, so a failed reload is tried again by a
 * later poll.
 */
#include "SessionWatches.h"
#include "DetachedTask.h"
#include "KelvraAPI.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "StoreTimings.h"
#include "TaskCaches.h"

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

SessionWatches::SessionWatches(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
    , m_shanghaiDay(ShanghaiCalendar::dayKey(context.clock().now()))
    , m_lastCollabPollAt(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))
{ }

// Clears the stamp too, so that the next start takes a new baseline. The in-flight flag is left to
// the check that set it, which clears it once its answer is back.
void SessionWatches::stopWatches()
{
    StoreContext::cancelJob(m_midnightWatch);
    StoreContext::cancelJob(m_collabWatch);
    m_collabStamp.reset();
    m_collabArmed = false;
    m_lastCollabPollAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

// Recomputes the day caches even for an unchanged day; the callers in this class compare first.
void SessionWatches::setShanghaiDay(const QString &day)
{
    StoreChangeBatch batch(m_context);
    m_shanghaiDay = day;
    m_context.markChanged();
    m_context.areas().taskList().recomputeDayCaches();
}

void SessionWatches::setScreenNotices(const QList<ScreenNotice> &notices)
{
    if (m_screenNotices == notices)
        return;
    m_screenNotices = notices;
    m_context.markChanged();
}

void SessionWatches::clearNotices()
{
    m_screenNotices.clear();
}

QCoro::Task<void> SessionWatches::refreshIfActiveAfterStampChange()
{
    // Asked again here, as the window may have gone inactive while the directory was reloading.
    if (m_context.hasActiveWindow())
        co_await m_store.requestRefresh(true, false);
}

void SessionWatches::startWatches()
{
    // Earlier jobs are cancelled first, so that a second start does not leave two loops of a kind
    // running.
    StoreContext::cancelJob(m_midnightWatch);
    m_midnightWatch = m_context.newJob();
    runStoreJob(m_midnightWatch, [this](CancelToken cancel) { return runMidnightWatch(cancel); });
    m_collabArmed = true;
    StoreContext::cancelJob(m_collabWatch);
    m_collabWatch = m_context.newJob();
    runStoreJob(m_collabWatch, [this](CancelToken cancel) { return runCollaborationPoll(cancel); });
}

qint64 SessionWatches::millisecondsUntilMidnightWake(const Clock &clock)
{
    const QDateTime now = clock.now();
    const QDateTime next = ShanghaiCalendar::startOfTomorrow(clock);
    const qint64 wait = next.isValid() ? now.msecsTo(next) : qint64(86400) * 1000;
    // At 200 ms before midnight the wait is raised to 1000 ms and the grace is added on top.
    // Without a valid next midnight, a full day of 86,400,000 ms stands in.
    return std::max<qint64>(wait, 1000) + StoreTimings::midnightGraceMilliseconds;
}

QCoro::Task<void> SessionWatches::runMidnightWatch(CancelToken cancel)
{
    // Only the scheduler and the clock are touched while the store may be gone.
    QPointer<SessionStore> self = m_context.storePointer();
    Scheduler *scheduler = &m_context.scheduler();
    const Clock *clock = &m_context.clock();
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, millisecondsUntilMidnightWake(*clock), cancel);
        if (cancel.isCancelled())
            co_return;
        if (self) {
            const QString day = ShanghaiCalendar::dayKey(clock->now());
            // The day may already have been turned by handleAppActivation; the refresh below is
            // asked for either way.
            if (day != m_shanghaiDay)
                setShanghaiDay(day);
        }
        if (self && m_context.hasActiveWindow())
            co_await self->requestRefresh(true, true);
    }
}

QCoro::Task<void> SessionWatches::runCollaborationPoll(CancelToken cancel)
{
    QPointer<SessionStore> self = m_context.storePointer();
    Scheduler *scheduler = &m_context.scheduler();
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, StoreTimings::pollIntervalMilliseconds, cancel);
        if (cancel.isCancelled())
            co_return;
        if (self)
            co_await self->watches().checkCollaborationStamp();
    }
}

QCoro::Task<void> SessionWatches::checkCollaborationStamp()
{
    QPointer<SessionStore> self = m_context.storePointer();
    const QDateTime now = m_context.clock().now();
    // The in-flight flag keeps two checks from overlapping during the waits below. The interval is
    // measured from the start of the last check, not from its answer.
    if (!m_context.hasActiveWindow() || !m_collabArmed || m_collabPullInFlight
        || m_store.source() != SessionSource::Account || m_store.writeBusyCount() != 0
        || m_lastCollabPollAt.msecsTo(now) < StoreTimings::pollIntervalMilliseconds
        || !m_store.sessionToken())
        co_return;
    const QString token = *m_store.sessionToken();
    // Holds on to the job this check began under: if the watches are restarted during the read,
    // m_collabWatch is a new job and only this copy shows the cancel.
    const auto watch = m_collabWatch;
    m_collabPullInFlight = true;
    m_lastCollabPollAt = now;

    std::optional<std::pair<qint64, qint64>> answer;
    try {
        answer = co_await m_context.api().fetchCollabStamp(token,
                                                           watch ? watch->token() : CancelToken());
    } catch (...) {
        logDroppedFailure("SessionWatches: the collaboration stamp read");
    }
    // Leaves without calling `end`, which would write to a member.
    if (!self)
        co_return;
    const auto end = [&] { m_collabPullInFlight = false; };
    if (!answer || (watch && watch->isCancelled()) || !m_context.hasActiveWindow()
        || m_store.source() != SessionSource::Account || m_store.sessionToken() != token) {
        end();
        co_return;
    }
    const auto [stamp, serverCursor] = *answer;
    // The first answer has no older stamp to be compared with and becomes the baseline. It is kept
    // only if the directory loaded; otherwise the next poll comes through here again.
    if (!m_collabStamp) {
        if (!m_store.isRefreshing())
            StoreContext::startDetached(refreshIfActive());
        const bool loaded = co_await m_context.areas().directory().reloadDirectory(token);
        if (!self)
            co_return;
        if (loaded && m_store.sessionToken() == token)
            m_collabStamp = stamp;
        end();
        co_return;
    }
    // The stamp is the same, but tasks may have moved on: a stored cursor of 40 against 42 from
    // the server asks for a refresh.
    if (stamp == *m_collabStamp) {
        if (m_store.taskCursor().value_or(0) < serverCursor && !m_store.isRefreshing())
            StoreContext::startDetached(refreshIfActive());
        end();
        co_return;
    }
    const bool loaded = co_await m_context.areas().directory().reloadDirectory(token);
    if (!self)
        co_return;
    // After a failed reload the old stamp stays, so the next poll sees the difference again. The
    // task refresh below does not depend on the reload having worked.
    if (loaded && m_store.sessionToken() == token) {
        m_collabStamp = stamp;
        m_context.areas().directory().advanceGeneration();
    }
    if (!m_store.isRefreshing() && m_store.sessionToken() == token)
        StoreContext::startDetached(refreshIfActiveAfterStampChange());
    end();
}

QCoro::Task<void> SessionWatches::refreshIfActive()
{
    if (m_context.hasActiveWindow())
        co_await m_store.requestRefresh(true, false);
}

QCoro::Task<void> SessionWatches::handleAppActivation()
{
    if (m_store.source() != SessionSource::Account || m_store.writeBusyCount() != 0
        || m_store.isRefreshing())
        co_return;
    const QDateTime now = m_context.clock().now();
    const QString day = ShanghaiCalendar::dayKey(now);
    // A new day leads to a refresh however recent the last one was; on the same day a recent
    // refresh is enough.
    if (day != m_shanghaiDay) {
        setShanghaiDay(day);
    } else if (m_store.lastRefreshedAt()
               && m_store.lastRefreshedAt()->msecsTo(now)
                   < StoreTimings::activationRefreshMilliseconds) {
        co_return;
    }
    // True once there are tasks or projects on hand, or projects are marked unavailable; false for
    // a store that is still empty.
    const bool silent = !m_store.remoteTasks().isEmpty() || !m_store.remoteProjects().isEmpty()
        || m_store.projectsUnavailable();
    co_await m_store.requestRefresh(silent, true);
}

void SessionWatches::rollShanghaiDay()
{
    const QString day = ShanghaiCalendar::dayKey(m_context.clock().now());
    if (day != m_shanghaiDay)
        setShanghaiDay(day);
}
