#pragma once

#include "FixedClock.h"
#include "KelvraAccount.h"
#include "Scheduler.h"
#include "SessionStore.h"
#include "SessionStoreTestAccess.h"
#include "SessionTokenVault.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <memory>

// An instant given as a wall-clock time in Shanghai.
inline QDateTime shanghai(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

class NullVault final : public SessionTokenVault
{
public:
    QCoro::Task<std::optional<QString>> readToken() override { co_return std::nullopt; }
    QCoro::Task<bool> writeToken(QString) override { co_return false; }
    QCoro::Task<void> removeToken() override { co_return; }
};

// Timers that run only when the test moves the clock.
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(FixedClock &clock)
        : m_clock(clock)
    { }

    CallId callAfter(qint64 milliseconds, std::function<void()> callback) override
    {
        const CallId id = ++m_lastId;
        m_calls.push_back({id, m_clock.now().addMSecs(milliseconds), std::move(callback)});
        return id;
    }
    void cancelCall(CallId id) override
    {
        m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                     [id](const Call &call) { return call.id == id; }),
                      m_calls.end());
    }
    // Moves the clock to `until`, running every call that falls due on the way, in time order.
    void runUntil(const QDateTime &until)
    {
        while (true) {
            auto next = std::min_element(m_calls.begin(), m_calls.end(),
                                         [](const Call &a, const Call &b) { return a.at < b.at; });
            if (next == m_calls.end() || next->at > until)
                break;
            const Call call = *next;
            m_calls.erase(next);
            if (call.at > m_clock.now())
                m_clock.set(call.at);
            call.callback();
        }
        m_clock.set(until);
    }
    qsizetype waitingCalls() const { return qsizetype(m_calls.size()); }
    std::optional<QDateTime> nextCallAt() const
    {
        auto next = std::min_element(m_calls.begin(), m_calls.end(),
                                     [](const Call &a, const Call &b) { return a.at < b.at; });
        return next == m_calls.end() ? std::nullopt : std::optional<QDateTime>(next->at);
    }

private:
    struct Call
    {
        CallId id;
        QDateTime at;
        std::function<void()> callback;
    };
    FixedClock &m_clock;
    CallId m_lastId = 0;
    std::vector<Call> m_calls;
};

// A store signed in as `openId` (named 小王) with the given tasks, on a pinned clock.
struct NoticeTestStore
{
    explicit NoticeTestStore(const QDateTime &now, const QString &openId = QStringLiteral("u1"),
                             const QUrl &baseURL = QUrl(QStringLiteral("http://127.0.0.1:9")))
        : clock(now)
        , scheduler(clock)
    {
        SessionStoreEnvironment environment;
        environment.baseURL = baseURL;
        environment.clock = &clock;
        environment.scheduler = &scheduler;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return false; };
        store = std::make_unique<SessionStore>(environment, SessionSource::Account);
        signIn(openId);
    }

    void signIn(const QString &openId, bool isSuper = false, const QString &token = QString())
    {
        KelvraAccount account;
        account.openId = openId;
        account.name = QStringLiteral("小王");
        account.isSuper = isSuper;
        SessionStoreTestAccess(*store).setSessionToken(
            token.isEmpty() ? QStringLiteral("token-") + openId : token);
        SessionStoreTestAccess(*store).setAccount(account);
    }

    FixedClock clock;
    ManualScheduler scheduler;
    NullVault vault;
    std::unique_ptr<SessionStore> store;
};

// A task of the account u1 in stage 拍摄, with the given server id.
inline TodayTask ownTask(const QString &recordId, const QString &note = QString())
{
    TodayTask task;
    task.id = QStringLiteral("local-") + recordId;
    task.recordId = recordId;
    task.phase = QStringLiteral("拍摄");
    task.note = note;
    task.assigneeIds = {QStringLiteral("u1")};
    return task;
}
