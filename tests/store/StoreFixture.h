#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SessionStore.h"

#include <QtTest>

#include <memory>

// A session store against a fresh local service, with its own clock, scheduler and vault.
// Background refreshes stay off (no active window) unless a test asks for them.
struct StoreFixture
{
    LocalService service;
    ManualScheduler scheduler;
    FixedClock clock {QDateTime::currentDateTimeUtc()};
    MemoryVault vault;
    std::unique_ptr<SessionStore> store;

    StoreFixture()
    {
        if (!service.listenOnLoopback())
            qFatal("the local service did not start");
        SessionStoreEnvironment environment;
        environment.baseURL = service.baseURL();
        environment.clock = &clock;
        environment.scheduler = &scheduler;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return false; };
        store = std::make_unique<SessionStore>(environment, SessionSource::Account);
    }

    // The store goes first: it holds the scheduler, clock and vault.
    ~StoreFixture() { store.reset(); }

    // Signs in with a local token and loads the viewer and the tasks.
    bool signIn(const QString &token = QStringLiteral("local-token-lin"))
    {
        store->setSessionToken(token);
        store->setSource(SessionSource::Account);
        const auto outcome = awaitOutcome(store->requestRefresh(true, false));
        service.clearRequests();
        return outcome.succeeded && store->account().has_value() && !store->remoteTasks().isEmpty();
    }

    // Another member signs in on the same store, as a sign-out and sign-in would leave it.
    void switchAccount(const QString &token = QStringLiteral("local-token-zhou"))
    {
        store->setSessionToken(token);
        store->setSource(SessionSource::Account);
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

// A coroutine left running while the test moves time; its outcome fills in when it ends.
template<typename T> struct Running
{
    std::shared_ptr<Outcome<T>> outcome = std::make_shared<Outcome<T>>();
    bool finished() const { return outcome->finished; }
};

namespace detail {

template<typename T>
QCoro::Task<> recordOutcome(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->succeeded = true;
        } else {
            outcome->value = co_await std::move(task);
        }
    } catch (const KelvraAPIError &error) {
        outcome->error = error;
    } catch (const TaskCancelled &) {
        outcome->cancelled = true;
    } catch (...) {
        outcome->otherException = true;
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
