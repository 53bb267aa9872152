#pragma once

#include "AccountProject.h"
#include "NoticeItem.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class FirstProjectMatch;
class SessionStore;

// What the handle centre is built from. The lists are the store's own (shared) copies, so that
// inputs taken twice from an unchanged store compare at once; the projects compare by what the
// centre reads of them (HandleNotices::sameAsRead).
struct HandleListInputs
{
    QList<TodayTask> tasks;
    QList<AccountProject> catalogProjects;
    QList<AccountProject> remoteProjects;
    QString openId;
    bool isSuper = false;
    bool mayHandleReview = false;

    bool operator==(const HandleListInputs &other) const;
};

// The handle centre's items: tasks to review, publish and dispatch that the account may see,
// tasks of one kind, project, stage and day folded into one item. Pure functions.
class HandleNotices
{
public:
    static QList<NoticeItem> buildHandleNotices(const QList<TodayTask> &tasks,
                                                const QList<AccountProject> &projects,
                                                const QString &openId, bool isSuper,
                                                bool mayHandleReview);
    // The store's inputs: its tasks, catalogue then remote projects, the account; empty unless
    // the store's source is the account.
    static QList<NoticeItem> forStore(const SessionStore &store);
    static HandleListInputs inputsOf(const SessionStore &store);
    // Whether the lists hold the same projects as far as the notices read them: the id, the
    // name and the producer, in order. A change of anything else (the figures, the members)
    // changes no notice. The very same list answers at once.
    static bool sameAsRead(const QList<AccountProject> &a, const QList<AccountProject> &b);
    static QList<NoticeItem> build(const HandleListInputs &inputs);

    // Review, Publish, Dispatch, or none.
    static std::optional<NoticeKind> handleKind(const TodayTask &task);
    static QString handleGroupKey(const TodayTask &task, NoticeKind kind,
                                  const QList<AccountProject> &projects);
    static std::optional<NoticeItem> makeHandleNoticeItem(const QString &key,
                                                          const QList<TodayTask> &tasks,
                                                          const QHash<QString, NoticeKind> &kinds,
                                                          const QList<AccountProject> &projects);
    static bool handleNoticeOrder(const NoticeItem &a, const NoticeItem &b);
    // Sorts in handleNoticeOrder's order, stably.
    static void sortHandleNotices(QList<NoticeItem> &items);
    // The first project the task belongs to by its ids, else its project text.
    static std::optional<AccountProject> matchingProject(const TodayTask &task,
                                                         const QList<AccountProject> &projects);
    // The distinct normalised script links of the tasks, in first-seen order.
    static QStringList uniqueScriptLinks(const QList<TodayTask> &tasks);

private:
    // The same, with the task's project (or none) already found.
    static QString groupKey(const TodayTask &task, NoticeKind kind, const AccountProject *project);
    static std::optional<NoticeItem> makeItem(const QString &key, const QList<TodayTask> &tasks,
                                              const QHash<QString, NoticeKind> &kinds,
                                              const FirstProjectMatch &match);
};
