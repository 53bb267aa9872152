#pragma once

#include "NoticeItem.h"

#include <QList>
#include <QString>

#include <optional>

struct AccountProject;
class Clock;
struct KelvraAccount;
class SessionStore;
struct ScreenNotice;

// Which notices the store's tasks and the service's screen notices raise, their order, and the
// account key of per-account notice state. Pure functions of the store and the clock.
class NoticeModel
{
public:
    // The signed-in account's task notices, in derivation order; empty when not signed in.
    static QList<NoticeItem> buildTaskNotices(const SessionStore &store);
    // The same from the signed-in account's tasks; reads nothing else, so any thread may.
    static QList<NoticeItem> buildTaskNotices(const QList<TodayTask> &tasks,
                                              const KelvraAccount *account, const Clock &clock);
    // Fresh when dispatched, then overdue or due soon.
    static QList<NoticeKind> noticeKinds(const TodayTask &task, const Clock &clock);
    // The task waits at a handling step and so raises no task notice.
    static bool waitsAtHandlingStep(const TodayTask &task);
    // Due today or tomorrow in Shanghai and not overdue.
    static bool isDueSoon(const TodayTask &task, const Clock &clock);

    // One review-done notice per screen notice of the store, in its order.
    static QList<NoticeItem> buildScreenNotices(const SessionStore &store);
    static NoticeItem screenNoticeItem(const ScreenNotice &notice, const SessionStore &store);
    // The same from the store's screen notices, tasks and known projects
    // (TaskReads::knownProjects); reads nothing else, so any thread may.
    static QList<NoticeItem> buildScreenNotices(const QList<ScreenNotice> &screen,
                                                const QList<TodayTask> &tasks,
                                                const QList<AccountProject> &known);

    // Strict weak order of the notice list: sort weight, then due date, then display title.
    static bool noticeOrder(const NoticeItem &a, const NoticeItem &b);
    // Sorts in noticeOrder's order, stably.
    static void sortNotices(QList<NoticeItem> &items);

    // The trimmed open id of the store's account, or "_".
    static QString noticeAccountKey(const SessionStore &store);
    static QString noticeAccountKey(const QString &openId);

    // The project name (the given one, else the task's project) and a space ahead of the text,
    // unless that name is empty, "无" or a bare record id.
    static QString projectPrefixedText(const TodayTask &task, const QString &text,
                                       const std::optional<QString> &projectName = std::nullopt);

private:
    // One screen notice's item, its task found already (null when there is none).
    static NoticeItem screenNoticeItem(const ScreenNotice &notice, const TodayTask *matching,
                                       const QList<TodayTask> &tasks,
                                       const QList<AccountProject> &known);
};
