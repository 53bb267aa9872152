#pragma once

#include "CancelSource.h"
#include "SessionStoreEnvironment.h"
#include "WriteRules.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class KelvraAPI;
class Scheduler;
class SessionStore;
class SessionTokenVault;
class StoreAreas;
class StoreFailure;
class StoreJob;

// What the store's area classes share: the client, the clock, the scheduler, the session they
// read, one change signal, the jobs, the one write frame and the one read of a session. Areas
// hold their own state; they reach each other's public functions through `areas()`.
//
// The context and the area classes belong to the store. A coroutine of an area holds
// `storePointer()` across its awaits; once that is null, the store, the context and the area are
// gone and nothing of them may be touched.
class StoreContext
{
public:
    StoreContext(SessionStore &store, SessionStoreEnvironment environment);
    ~StoreContext();

    SessionStore &store() const { return m_store; }
    QPointer<SessionStore> storePointer() const;
    const SessionStoreEnvironment &environment() const { return m_environment; }
    const KelvraAPI &api() const { return *m_api; }
    const Clock &clock() const { return *m_clock; }
    Scheduler &scheduler() const { return *m_scheduler; }
    SessionTokenVault &vault() const { return *m_vault; }
    // Cancelled when the store goes: work that may outlive a sign-out.
    CancelToken lifetime() const { return m_lifetime.token(); }
    bool hasActiveWindow() const;

    // The store's areas; wired once, right after they are made.
    const StoreAreas &areas() const { return *m_areas; }
    void setAreas(const StoreAreas *areas) { m_areas = areas; }

    // Published state changed: the store emits `changed` once the outermost batch closes.
    void markChanged();
    void openBatch() { ++m_batchDepth; }
    void closeBatch();
    // The change of the open batch is nobody's news (the store being made).
    void dropPendingChange() { m_changePending = false; }

    // Long-lived work: a new job, and a job cancelled and its slot emptied.
    std::shared_ptr<StoreJob> newJob();
    static void cancelJob(std::shared_ptr<StoreJob> &job);
    // Work nobody awaits; its own steps decide what a failure changes.
    static QCoro::Task<void> startDetached(QCoro::Task<void> work);
    // Ends the work that may outlive a sign-out (the store is going).
    void endLifetime() { m_lifetime.cancel(); }

    // The token and authentication generation an operation started with.
    struct Session
    {
        QString token;
        quint64 generation = 0;
    };
    bool holds(const Session &session) const;

    // One request of a write or read, sent with the session's token.
    using Send = std::function<QCoro::Task<void>(QString token)>;
    template<typename Answer> using SendFor = std::function<QCoro::Task<Answer>(QString token)>;

    // The write frame: the session `rules` require (unauthorized without one, nothing sent), the
    // busy mark, exactly one request, a refused token signing out while it is still the
    // session's, the answer applied in one change batch while the guard holds (else dropped or
    // refused as the rules say), writeError, then what follows a normal end. An answer that
    // leaves the outcome unconfirmed fails the write and a related refresh follows. `prepare`,
    // when given, runs once the request succeeded and before the apply, while the store stands:
    // work the apply may take (made beside the GUI thread), which must change nothing of the
    // store; its failure only leaves the apply to do that work itself.
    QCoro::Task<void> write(WriteRules rules, Send send, std::function<void()> apply = {},
                            std::function<QCoro::Task<void>()> prepare = {});
    // The same with an answer, which the apply and the preparation read.
    template<typename Answer>
    QCoro::Task<Answer> write(WriteRules rules, SendFor<Answer> send,
                              std::function<void(Answer &)> apply = {},
                              std::function<QCoro::Task<void>(const Answer &)> prepare = {});

    // A read of the session's token: unauthorized without one; a refused token signs out while
    // it is still the session's; the answer counts only while the same session holds (otherwise
    // unauthorized).
    template<typename Answer> QCoro::Task<Answer> read(SendFor<Answer> send);

    // A batch: `send` for each distinct non-empty id in turn, each through the frame with
    // `rules`, while the session it started with holds (a session that ended before an id fails
    // the batch with unauthorized); the first failure stops it, what succeeded stays. Then what
    // `after` asks for; the failure is passed on. No ids: nothing is sent or refreshed.
    using ItemSend = std::function<QCoro::Task<void>(QString id, QString token)>;
    QCoro::Task<void> writeEach(WriteRules rules, QStringList ids, ItemSend send, BatchEnd after);

    // A refused token signs out while it is still the session's.
    void signOutIfRefused(const std::exception_ptr &failure, const QString &token);
    // An unauthorized answer speaks for the token that received it only.
    void clearSessionIfCurrent(const std::optional<QString> &token);

    // Cursor dropped, then a silent related refresh; only while an account is signed in.
    QCoro::Task<void> runFullRefresh();

    // Each id once, in order, empty ids left out.
    static QStringList distinctIds(const QStringList &ids);
    // The failure of a task write whose answer came after another account signed in.
    static StoreFailure accountSwitchedError();

private:
    // The session `rules` ask for; throws unauthorized without it.
    Session takeSession(WriteRules::Sender sender) const;
    bool guardHolds(WriteRules::Guard guard, const Session &session) const;
    [[noreturn]] static void throwUnauthorized();

    SessionStore &m_store;
    SessionStoreEnvironment m_environment;
    const Clock *m_clock;
    Scheduler *m_scheduler;
    SessionTokenVault *m_vault;
    std::unique_ptr<KelvraAPI> m_api;
    CancelSource m_lifetime;
    const StoreAreas *m_areas = nullptr;
    int m_batchDepth = 0;
    bool m_changePending = false;
    quint64 m_lastJobId = 0;
};

// Emits the store's `changed` once when the outermost batch closes with changes.
class StoreChangeBatch
{
public:
    explicit StoreChangeBatch(StoreContext &context)
        : m_context(context)
    {
        m_context.openBatch();
    }
    ~StoreChangeBatch() { m_context.closeBatch(); }

    StoreChangeBatch(const StoreChangeBatch &) = delete;
    StoreChangeBatch &operator=(const StoreChangeBatch &) = delete;

private:
    StoreContext &m_context;
};

template<typename Answer>
QCoro::Task<Answer> StoreContext::write(WriteRules rules, SendFor<Answer> send,
                                        std::function<void(Answer &)> apply,
                                        std::function<QCoro::Task<void>(const Answer &)> prepare)
{
    std::optional<Answer> answer;
    std::function<void()> applyAnswer;
    if (apply)
        applyAnswer = [&answer, &apply] { apply(*answer); };
    std::function<QCoro::Task<void>()> prepareAnswer;
    if (prepare)
        prepareAnswer = [&answer, &prepare] { return prepare(*answer); };
    co_await write(
        rules,
        [&answer, &send](QString token) -> QCoro::Task<void> {
            answer.emplace(co_await send(std::move(token)));
        },
        std::move(applyAnswer), std::move(prepareAnswer));
    co_return std::move(*answer);
}

template<typename Answer> QCoro::Task<Answer> StoreContext::read(SendFor<Answer> send)
{
    std::optional<Answer> answer;
    co_await write(WriteRules::read(), [&answer, &send](QString token) -> QCoro::Task<void> {
        answer.emplace(co_await send(std::move(token)));
    });
    co_return std::move(*answer);
}
