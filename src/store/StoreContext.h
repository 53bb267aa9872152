#pragma once

#include "StoreOutcome.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

class Clock;
class KelvraAPI;
class KelvraAPIError;
class SessionStore;

// What the store's area classes share: the client, the clock, the session check, the write frame,
// the rule that a refused token signs out, and the batch of one request per id.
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
    struct SessionCheck
    {
        QString token;
        quint64 generation = 0;
    };
    // Throws unauthorized without a session token.
    SessionCheck takeSessionCheck() const;
    bool holds(const SessionCheck &check) const;

    // Awaits a request; an unauthorized answer signs out while `token` is still the session's
    // token, and is passed on.
    template<typename T> QCoro::Task<T> refusalSignsOut(QCoro::Task<T> request, QString token);
    // Awaits a read as refusalSignsOut does; its answer counts only while `check` still holds
    // (otherwise unauthorized).
    template<typename T> QCoro::Task<T> readInSession(QCoro::Task<T> request, SessionCheck check);

    // The write frame of the store (busy mark, "无网络" after an unknown outcome) and the
    // public form of it that pulls after a normal end.
    using WriteBody = std::function<QCoro::Task<void>()>;
    QCoro::Task<void> performWrite(WriteBody body);
    QCoro::Task<void> runWrite(WriteBody body);

    // Signs out when `failure` is an unauthorized answer to the session's current token.
    void signOutIfRefused(const std::exception_ptr &failure, const QString &token);

    // Cursor dropped, then a silent related refresh; only while an account is signed in.
    QCoro::Task<void> runFullRefresh();

    // Each id once, in order, empty ids left out.
    static QStringList distinctIds(const QStringList &ids);

    // One request of a batch, for one id, sent with the session's token.
    using ItemRequest = std::function<QCoro::Task<void>(QString id, QString token)>;
    // What follows a batch.
    enum class AfterBatch {
        // A full refresh while the batch's session still holds; a session that ended fails the
        // batch with unauthorized (unless a request failed first).
        RefreshSameSession,
        // A full refresh of whichever account is signed in now.
        RefreshAnySession,
        // A full refresh only after a failure, while the session holds; a success refreshes
        // nothing (the caller applies it) and a session that ended fails with unauthorized.
        RefreshAfterFailure,
    };
    // Sends `request` for each distinct id in turn while the session holds (a session that ended
    // before an id fails the batch with unauthorized); the first failure stops the batch. Then the
    // refresh `after` asks for; the failure is passed on. No ids: nothing is sent or refreshed.
    QCoro::Task<void> batchThenRefresh(QStringList ids, ItemRequest request, AfterBatch after);

private:
    // Null once the store (and with it this context) is gone.
    QPointer<QObject> lifetime() const;
    // Throws unauthorized.
    [[noreturn]] static void throwUnauthorized();

    SessionStore &m_store;
};

template<typename T>
QCoro::Task<T> StoreContext::refusalSignsOut(QCoro::Task<T> request, QString token)
{
    const QPointer<QObject> alive = lifetime();
    Outcome<T> outcome = co_await settle(std::move(request));
    if (!outcome.succeeded() && alive)
        signOutIfRefused(outcome.failure(), token);
    co_return std::move(outcome).take();
}

template<typename T>
QCoro::Task<T> StoreContext::readInSession(QCoro::Task<T> request, SessionCheck check)
{
    const QPointer<QObject> alive = lifetime();
    if constexpr (std::is_void_v<T>) {
        co_await refusalSignsOut(std::move(request), check.token);
        if (!alive || !holds(check))
            throwUnauthorized();
    } else {
        T value = co_await refusalSignsOut(std::move(request), check.token);
        if (!alive || !holds(check))
            throwUnauthorized();
        co_return value;
    }
}
