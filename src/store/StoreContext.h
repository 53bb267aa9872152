#pragma once

#include "WriteRules.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class KelvraAPI;
class SessionStore;

// What the store's area classes share: the client, the clock, the one write frame and the one
// read of a session.
//
// The context and the area classes belong to the store. A coroutine of an area holds
// `storePointer()` across its awaits; once that is null, the store, the context and the area are
// gone and nothing of them may be touched.
class StoreContext
{
public:
    explicit StoreContext(SessionStore &store);

    SessionStore &store() const { return m_store; }
    QPointer<SessionStore> storePointer() const;
    const KelvraAPI &api() const;
    const Clock &clock() const;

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
    // leaves the outcome unconfirmed fails the write and a related refresh follows.
    QCoro::Task<void> write(WriteRules rules, Send send, std::function<void()> apply = {});
    template<typename Answer>
    QCoro::Task<Answer> write(WriteRules rules, SendFor<Answer> send,
                              std::function<void(Answer &)> apply = {});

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

    // Cursor dropped, then a silent related refresh; only while an account is signed in.
    QCoro::Task<void> runFullRefresh();

    // Each id once, in order, empty ids left out.
    static QStringList distinctIds(const QStringList &ids);

private:
    // The session `rules` ask for; throws unauthorized without it.
    Session takeSession(WriteRules::Sender sender) const;
    bool guardHolds(WriteRules::Guard guard, const Session &session) const;
    void signOutIfRefused(const std::exception_ptr &failure, const Session &session);
    [[noreturn]] static void throwUnauthorized();

    SessionStore &m_store;
};

template<typename Answer>
QCoro::Task<Answer> StoreContext::write(WriteRules rules, SendFor<Answer> send,
                                        std::function<void(Answer &)> apply)
{
    std::optional<Answer> answer;
    std::function<void()> applyAnswer;
    if (apply)
        applyAnswer = [&answer, &apply] { apply(*answer); };
    co_await write(
        rules,
        [&answer, &send](QString token) -> QCoro::Task<void> {
            answer.emplace(co_await send(std::move(token)));
        },
        std::move(applyAnswer));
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
