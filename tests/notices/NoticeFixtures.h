#pragma once

#include "FixedClock.h"
#include "KelvraAccount.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SessionStore.h"
#include "SessionStoreTestAccess.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QTimeZone>

#include <memory>

// An instant given as a wall-clock time in Shanghai.
inline QDateTime shanghai(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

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
    // A keychain that keeps nothing: no test here saves a session.
    MemoryVault vault {MemoryVault::Writes::Refused};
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
