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

    void startWatches();
    static qint64 millisecondsUntilMidnightWake(const Clock &clock);
    QCoro::Task<void> checkCollaborationStamp();
    QCoro::Task<void> refreshIfActive();
    QCoro::Task<void> refreshIfActiveAfterStampChange();
    QCoro::Task<void> handleAppActivation();
    void rollShanghaiDay();

    void beginWriteBusy();
    void endWriteBusy();
    void schedulePullAfterWrite();

private:
    QCoro::Task<void> runMidnightWatch(CancelToken cancel);
    QCoro::Task<void> runCollaborationPoll(CancelToken cancel);
    QCoro::Task<void> runPullAfterWrite(CancelToken cancel);
    QCoro::Task<void> revealWriteBusy(CancelToken cancel);

    SessionStore &m_store;
};
