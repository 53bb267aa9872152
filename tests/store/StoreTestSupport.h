#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "KelvraAPI.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "SampleOrganisation.h"
#include "Scheduler.h"
#include "SessionStore.h"
#include "SessionStoreTestAccess.h"
#include "SessionTokenVault.h"
#include "StoredSession.h"

#include <QCoreApplication>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTimeZone>

#include <functional>
#include <map>

// Timers on a virtual time line: nothing fires until the test advances it.
class ManualScheduler final : public Scheduler
{
public:
    CallId callAfter(qint64 milliseconds, std::function<void()> callback) override
    {
        const CallId id = ++m_lastId;
        m_calls.insert(id, {m_now + std::max<qint64>(milliseconds, 0), std::move(callback)});
        return id;
    }
    void cancelCall(CallId id) override { m_calls.remove(id); }

    qsizetype pendingCount() const { return m_calls.size(); }
    QList<qint64> pendingDelays() const
    {
        QList<qint64> delays;
        for (const Call &call : m_calls)
            delays << call.due - m_now;
        return delays;
    }

    // Moves the time line (and the clock, when given) forward, firing due calls in order.
    void advance(qint64 milliseconds, FixedClock *clock = nullptr)
    {
        const qint64 end = m_now + milliseconds;
        for (;;) {
            CallId next = 0;
            qint64 due = 0;
            for (auto it = m_calls.cbegin(); it != m_calls.cend(); ++it) {
                if (it->due <= end && (next == 0 || it->due < due)) {
                    next = it.key();
                    due = it->due;
                }
            }
            if (next == 0)
                break;
            if (clock)
                clock->advance(due - m_now);
            m_now = due;
            const Call call = m_calls.take(next);
            call.callback();
        }
        if (clock)
            clock->advance(end - m_now);
        m_now = end;
    }

private:
    struct Call
    {
        qint64 due = 0;
        std::function<void()> callback;
    };
    CallId m_lastId = 0;
    qint64 m_now = 0;
    QMap<CallId, Call> m_calls;
};

// A keychain in memory, for the suites that are not about the keychain.
class MemoryVault final : public SessionTokenVault
{
public:
    std::optional<QString> token;
    int writes = 0;
    int removals = 0;

    QCoro::Task<std::optional<QString>> readToken() override { co_return token; }
    QCoro::Task<bool> writeToken(QString value) override
    {
        ++writes;
        token = value;
        co_return true;
    }
    QCoro::Task<void> removeToken() override
    {
        ++removals;
        token.reset();
        co_return;
    }
};

namespace StoreTest {

inline QTimeZone shanghai()
{
    return QTimeZone("Asia/Shanghai");
}

inline QDateTime shanghaiTime(int year, int month, int day, int hour, int minute = 0,
                              int second = 0, int millisecond = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), shanghai());
}

// Settings of this suite only, away from the user's own.
inline void isolateSettings(const QString &suite)
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests-") + suite);
    QCoreApplication::setApplicationName(suite);
    QSettings().remove(StoredSession::settingsKey());
}

inline std::optional<StoredSession::Entry> savedEntry()
{
    QSettings settings;
    settings.sync();
    return StoredSession::readEntry(settings);
}

inline void writeEntry(const StoredSession::Entry &entry)
{
    QSettings settings;
    StoredSession::writeEntry(settings, entry);
}

inline QList<RecordedRequest> requestsTo(const LocalService &service, const QString &path)
{
    QList<RecordedRequest> result;
    for (const RecordedRequest &request : service.requests()) {
        if (request.path == path)
            result << request;
    }
    return result;
}

inline QStringList idsOf(const QList<TodayTask> &tasks)
{
    QStringList ids;
    for (const TodayTask &task : tasks)
        ids << task.id;
    return ids;
}

inline QStringList idsOf(const QList<QJsonObject> &objects)
{
    QStringList ids;
    for (const QJsonObject &object : objects)
        ids << object.value(QLatin1String("id")).toString();
    return ids;
}

// Signs the store in as a sample member: the token, then the service's own viewer.
inline bool signIn(SessionStore &store, const LocalService &service, const QString &memberId)
{
    const QString token = SampleOrganisation::tokenFor(memberId);
    const auto viewer = awaitOutcome(KelvraAPI(service.baseURL()).fetchViewer(token));
    if (!viewer.value)
        return false;
    SessionStoreTestAccess(store).setSessionToken(token);
    SessionStoreTestAccess(store).setSource(SessionSource::Account);
    SessionStoreTestAccess(store).applyViewer(*viewer.value);
    return true;
}

} // namespace StoreTest
