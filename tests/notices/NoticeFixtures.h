#pragma once

#include "FixedClock.h"
#include "KelvraAccount.h"
#include "ManualScheduler.h"
#include "MemoryVault.h"
#include "SessionStore.h"
#include "StoreFixture.h"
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

// A store signed in as `openId` (named 小王) on a pinned clock, against a local service that
// holds the sample studio's members but only the tasks, projects and notices a case gives it.
struct NoticeTestStore
{
    explicit NoticeTestStore(const QDateTime &now, const QString &openId = QStringLiteral("u1"))
        : clock(now)
        , scheduler(clock)
    {
        if (!service.listenOnLoopback())
            qFatal("the local service did not start");
        replaceServiceTasks(service.state(), {});
        replaceServiceProjects(service.state(), {});
        service.state().setScreenNotices({});
        SessionStoreEnvironment environment;
        environment.baseURL = service.baseURL();
        environment.legalBaseURL = service.baseURL();
        environment.clock = &clock;
        environment.scheduler = &scheduler;
        environment.tokenVault = &vault;
        environment.hasActiveWindow = [] { return false; };
        store = std::make_unique<SessionStore>(environment, SessionSource::Account);
        signIn(openId);
    }

    // A wait the store left on the scheduler runs out once it is gone, so that its coroutine
    // ends.
    ~NoticeTestStore()
    {
        store.reset();
        scheduler.advance(1000);
    }

    // Signs in as `openId`, a member named 小王 that the service learns of here; with a token,
    // as the sample member the service knows by it. A sign-in over another one replaces it, as
    // a sign-in answered after the session changed does.
    void signIn(const QString &openId, bool isSuper = false, const QString &token = QString())
    {
        QString used = token;
        if (used.isEmpty()) {
            used = QStringLiteral("token-") + openId;
            QJsonObject member = service.state().member(openId);
            if (member.isEmpty())
                member = {{"openId", openId},
                          {"accountId", QStringLiteral("acc-") + openId},
                          {"name", QStringLiteral("小王")},
                          {"phone", QStringLiteral("13900000001")},
                          {"left", false}};
            member.insert("isSuper", isSuper);
            service.state().putMember(member);
            service.state().addSession(used, openId);
        }
        if (!signInWithToken(*store, service, used))
            qWarning("the sign-in as %s did not load its tasks", qPrintable(openId));
    }

    // The service's tasks become `tasks`; the store reads them.
    void setTasks(const QList<TodayTask> &tasks)
    {
        replaceServiceTasks(service.state(), tasks);
        if (!awaitOutcome(store->requestFullRefresh()).succeeded)
            qWarning("the refresh after the tasks changed failed");
    }

    // The service's projects become `projects`; the store reads them with the next refresh.
    void setProjects(const QList<QJsonObject> &projects)
    {
        replaceServiceProjects(service.state(), projects);
    }

    LocalService service;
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
    task.id() = recordId;
    task.recordId() = recordId;
    task.phase() = QStringLiteral("拍摄");
    task.note() = note;
    task.assigneeIds() = {QStringLiteral("u1")};
    return task;
}
