#pragma once

#include <QtGlobal>

#include <QCoro/QCoroTask>

class CancelToken;
class Clock;
class SessionStore;

// What keeps the store fresh without being asked: the midnight watch, the collaboration poll,
// the refresh on activation, the busy state of writes and the pull after a write.
class SessionWatches
{
public:
    explicit SessionWatches(SessionStore &store);

    // Starts the midnight watch and the collaboration poll of a signed-in account.
    void startWatches();
    // Reads the collaboration stamp and refreshes when it moved.
    QCoro::Task<void> checkCollaborationStamp();
    // A refresh when the app becomes active, at most once per activation interval.
    QCoro::Task<void> handleAppActivation();

private:
    friend class SessionStore;

    static qint64 millisecondsUntilMidnightWake(const Clock &clock);
    QCoro::Task<void> refreshIfActive();
    QCoro::Task<void> refreshIfActiveAfterStampChange();
    void rollShanghaiDay();
    void beginWriteBusy();
    void endWriteBusy();
    void schedulePullAfterWrite();
    QCoro::Task<void> runMidnightWatch(CancelToken cancel);
    QCoro::Task<void> runCollaborationPoll(CancelToken cancel);
    QCoro::Task<void> runPullAfterWrite(CancelToken cancel);
    QCoro::Task<void> revealWriteBusy(CancelToken cancel);

    SessionStore &m_store;
};
