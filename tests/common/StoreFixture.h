#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SessionStore.h"
#include "SessionStoreTestAccess.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

inline const QString linToken = QStringLiteral("local-token-lin");
inline const QString zhouToken = QStringLiteral("local-token-zhou");

// A session store against a fresh local service (the legal pages too), with its own clock,
// scheduler and vault. Background refreshes stay off (no active window) unless a test asks for
// them.
struct StoreFixture
{
    LocalService service;
    ManualScheduler scheduler;
    FixedClock clock;
    MemoryVault vault;
    std::unique_ptr<SessionStore> store;

    explicit StoreFixture(SessionSource source = SessionSource::Account,
                          const QDateTime &now = QDateTime::currentDateTimeUtc())
        : clock(now)
    {
        if (!service.listenOnLoopback())
            qFatal("the local service did not start");
        SessionStoreEnvironment environment;
        environment.baseURL = service.baseURL();
        environment.legalBaseURL = service.baseURL();
        environment.clock = &clock;
        environment.scheduler = &scheduler;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return false; };
        store = std::make_unique<SessionStore>(environment, source);
    }

    // The store goes first: it holds the scheduler, clock and vault.
    ~StoreFixture() { store.reset(); }

    // Signs in with a local token and loads the viewer and the tasks.
    bool signIn(const QString &token = QStringLiteral("local-token-lin"))
    {
        SessionStoreTestAccess(*store).setSessionToken(token);
        SessionStoreTestAccess(*store).setSource(SessionSource::Account);
        const auto outcome = awaitOutcome(store->requestRefresh(true, false));
        service.clearRequests();
        return outcome.succeeded && store->account().has_value() && !store->remoteTasks().isEmpty();
    }

    // Another member signs in on the same store, as a sign-out and sign-in would leave it.
    void switchAccount(const QString &token = QStringLiteral("local-token-zhou"))
    {
        SessionStoreTestAccess(*store).setSessionToken(token);
        SessionStoreTestAccess(*store).setSource(SessionSource::Account);
    }

    qsizetype requestCount(const QByteArray &method, const QString &path) const
    {
        qsizetype count = 0;
        for (const RecordedRequest &request : service.requests()) {
            if (request.method == method && request.path == path)
                ++count;
        }
        return count;
    }

    QList<RecordedRequest> requestsTo(const QString &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : service.requests()) {
            if (request.path == path)
                found << request;
        }
        return found;
    }

    std::optional<TodayTask> task(const QString &id) const
    {
        for (const TodayTask &task : store->remoteTasks()) {
            if (task.id == id)
                return task;
        }
        return std::nullopt;
    }
};

inline QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

inline QJsonObject lastBody(const StoreFixture &fixture, const QString &path)
{
    return bodyOf(fixture.requestsTo(path).last());
}

// "METHOD /path" of each request, in order.
inline QStringList exchanges(const QList<RecordedRequest> &requests)
{
    QStringList lines;
    for (const RecordedRequest &request : requests)
        lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    return lines;
}

// Base of the store suites: each suite's init() makes a fresh fixture, cleanup() drops it.
class StoreFixtureTest : public QObject
{
protected:
    std::unique_ptr<StoreFixture> m_fixture;

    SessionStore &store() { return *m_fixture->store; }
    LocalService &service() { return m_fixture->service; }
    bool refreshed() const { return m_fixture->requestCount("GET", "/app/tasks") > 0; }

    // Settings and keychain entries go to a test location.
    static void useTestSettings()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("kelvra-tests"));
    }
};

// A coroutine left running while the test moves time; its outcome fills in when it ends.
template<typename T> struct Running
{
    std::shared_ptr<AwaitOutcome<T>> outcome = std::make_shared<AwaitOutcome<T>>();
    bool finished() const { return outcome->finished; }
};

namespace detail {

template<typename T>
QCoro::Task<> recordOutcome(QCoro::Task<T> task, std::shared_ptr<AwaitOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->succeeded = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (const TaskCancelled &) {
        outcome->cancelled = true;
    } catch (...) {
        outcome->error = storeFailureOf(std::current_exception());
        outcome->otherException = !outcome->error;
    }
    outcome->finished = true;
}

} // namespace detail

template<typename T> Running<T> startRunning(QCoro::Task<T> task)
{
    Running<T> running;
    detail::recordOutcome<T>(std::move(task), running.outcome);
    return running;
}

// Waits on the event loop (not the scheduler) until the coroutine ends.
template<typename T> bool waitUntilFinished(const Running<T> &running, int milliseconds = 20000)
{
    return QTest::qWaitFor([&] { return running.finished(); }, milliseconds);
}
