#pragma once

#include "ScreenNotice.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class CancelToken;
class Clock;
class SessionStore;
class StoreContext;
class StoreJob;

// What keeps the store fresh without being asked, and the notices that come with it: the
// Shanghai day and its midnight watch, the collaboration poll, the refresh on activation, and
// the notices the last refresh brought for the screen.
class SessionWatches
{
public:
    explicit SessionWatches(StoreContext &context);

    // Starts the midnight watch and the collaboration poll of a signed-in account.
    void startWatches();
    // Stops both; the poll forgets its stamp (sign-out, the store going).
    void stopWatches();
    // Reads the collaboration stamp and refreshes when it moved.
    QCoro::Task<void> checkCollaborationStamp();
    // A refresh when the app becomes active, at most once per activation interval.
    QCoro::Task<void> handleAppActivation();

    QString shanghaiDay() const { return m_shanghaiDay; }
    // A new day rebuilds the lists that depend on it.
    void setShanghaiDay(const QString &day);
    // Today's day from the clock, set when it moved.
    void rollShanghaiDay();
    std::optional<qint64> collabStamp() const { return m_collabStamp; }
    bool collabArmed() const { return m_collabArmed; }
    QDateTime lastCollabPollAt() const { return m_lastCollabPollAt; }
    const QList<ScreenNotice> &screenNotices() const { return m_screenNotices; }
    void setScreenNotices(const QList<ScreenNotice> &notices);
    void clearNotices();

    static qint64 millisecondsUntilMidnightWake(const Clock &clock);

private:
    QCoro::Task<void> refreshIfActive();
    QCoro::Task<void> refreshIfActiveAfterStampChange();
    QCoro::Task<void> runMidnightWatch(CancelToken cancel);
    QCoro::Task<void> runCollaborationPoll(CancelToken cancel);

    StoreContext &m_context;
    SessionStore &m_store;
    QString m_shanghaiDay;
    std::shared_ptr<StoreJob> m_midnightWatch;
    std::shared_ptr<StoreJob> m_collabWatch;
    std::optional<qint64> m_collabStamp;
    bool m_collabArmed = false;
    bool m_collabPullInFlight = false;
    QDateTime m_lastCollabPollAt;
    QList<ScreenNotice> m_screenNotices;
};
