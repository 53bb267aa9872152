#pragma once

#include "AwaitOutcome.h"
#include "FixedClock.h"
#include "KelvraAPI.h"
#include "KelvraViewer.h"
#include "LocalService.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "OffThread.h"
#include "SampleOrganisation.h"
#include "ServiceRecords.h"
#include "SessionStore.h"
#include "SignInOperations.h"
#include "StaffPermissions.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

inline const QString linToken = QStringLiteral("local-token-lin");
inline const QString zhouToken = QStringLiteral("local-token-zhou");

// Waits on the event loop until no refresh runs.
inline bool waitForRefreshEnd(const SessionStore &store, int milliseconds = 20000)
{
    return QTest::qWaitFor([&] { return !store.isRefreshing(); }, milliseconds);
}

// Signs `store` in as the sign-in pages do once the service has answered: the token with the
// service's viewer for it. Without `waitForTasks` it returns as the sign-in's task load starts;
// with it, once that load has ended, true when it read the list.
inline bool applySignIn(SessionStore &store, const QString &token, const KelvraViewer &viewer,
                        bool waitForTasks)
{
    store.signIn().applySignIn(token, viewer);
    if (!waitForTasks)
        return true;
    return waitForRefreshEnd(store) && store.lastRefreshedAt().has_value();
}

// The same with the viewer the service answers for the token.
inline bool signInWithToken(SessionStore &store, const QString &token, bool waitForTasks = true)
{
    const auto viewer = awaitOutcome(KelvraAPI(store.serviceBaseURL()).fetchViewer(token));
    return viewer.value && applySignIn(store, token, *viewer.value, waitForTasks);
}

// The same with the viewer read from the service's state, without a request: the sign-in lands
// at once, whatever the service is answering meanwhile.
inline bool signInWithToken(SessionStore &store, const LocalService &service, const QString &token,
                            bool waitForTasks = true)
{
    const auto viewer
        = KelvraViewer::fromJson(service.state().viewer(service.state().memberForToken(token)));
    return viewer && applySignIn(store, token, *viewer, waitForTasks);
}

// Signs out as the sign-out does, and waits until the service has ended the token; a sample
// member's token is known to the service again afterwards, for a later sign-in.
inline void signOutAndWait(SessionStore &store, LocalService &service)
{
    const std::optional<QString> token = store.sessionToken();
    store.clearSession();
    if (!token)
        return;
    // The logout goes out on its own; a token the service still holds is put back all the same.
    (void)QTest::qWaitFor([&] { return service.state().memberForToken(*token).isEmpty(); }, 5000);
    const QString memberId = SampleOrganisation::tokens().value(*token);
    if (!memberId.isEmpty())
        service.state().addSession(*token, memberId);
}

// A session store against a fresh local service (the legal pages too), with its own clock,
// scheduler and vault. Background refreshes stay off (no active window) unless a test asks for
// them with `activeWindow`.
struct StoreFixture
{
    LocalService service;
    ManualScheduler scheduler;
    FixedClock clock;
    MemoryVault vault;
    // Whether the app has an active window, as the store's probe sees it.
    bool activeWindow = false;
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
        environment.hasActiveWindow = [this] { return activeWindow; };
        store = std::make_unique<SessionStore>(environment, source);
    }

    // The store goes first: it holds the scheduler, clock and vault. A wait it left on the
    // scheduler (the retry of a sign-in's task load) then runs out, so that its coroutine ends.
    ~StoreFixture()
    {
        store.reset();
        scheduler.advance(1000);
    }

    // Signs in with a local token and loads the viewer and the tasks; the requests start afresh.
    bool signIn(const QString &token = QStringLiteral("local-token-lin"))
    {
        const bool loaded = signInWithToken(*store, service, token);
        // What the load left to the workers to take apart is gone: the store's lists are its own.
        (void)QTest::qWaitFor([] { return OffThread::pending() == 0; }, 5000);
        service.clearRequests();
        return loaded && store->account().has_value() && !store->remoteTasks().isEmpty();
    }

    // Another member's sign-in lands on the same store, as when the sign-in pages sign in over
    // a session: the token and the account change at once, the list stays until that member's
    // load (left running) replaces it.
    bool switchAccount(const QString &token = QStringLiteral("local-token-zhou"))
    {
        return signInWithToken(*store, service, token, false);
    }

    void signOut() { signOutAndWait(*store, service); }

    // The service's tasks become `tasks`, and the store reads them with a full refresh.
    bool publishTasks(const QList<TodayTask> &tasks)
    {
        replaceServiceTasks(service.state(), tasks);
        return awaitOutcome(store->requestFullRefresh()).succeeded;
    }

    // The member's rights on the service change as `change` says, and the store learns them by
    // a refresh of the account alone, as when the window becomes active.
    bool changeRights(const QString &memberId,
                      const std::function<void(StaffPermissions &)> &change)
    {
        QJsonObject member = service.state().member(memberId);
        StaffPermissions permissions
            = StaffPermissions::fromJSON(member.value(QStringLiteral("permissions")).toObject());
        change(permissions);
        member.insert(QStringLiteral("permissions"), permissions.jsonObject());
        service.state().putMember(member);
        return awaitOutcome(store->requestRefresh(true, false)).succeeded;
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
            if (task.id() == id)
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
