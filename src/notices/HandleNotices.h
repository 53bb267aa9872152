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

// What the handle centre is built from. The tasks are the store's own (shared) copy, so that
// inputs taken twice from an unchanged store compare at once; the projects are as the centre
// reads them (HandleNotices::projectsAsRead).
struct HandleListInputs
{
    QList<TodayTask> tasks;
    QList<AccountProject> catalogProjects;
    QList<AccountProject> remoteProjects;
    QString openId;
    bool isSuper = false;
    bool mayHandleReview = false;

    bool operator==(const HandleListInputs &other) const = default;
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
    // The projects with only what the notices read of them: the id, the name and the producer.
    // A change of anything else (the figures, the members) changes no notice.
    static QList<AccountProject> projectsAsRead(const QList<AccountProject> &projects);
    // The same for a reader that asks again and again: made again only when it is given
    // another list than the last, and otherwise the very list made last, which compares at once.
    class ReadProjects
    {
    public:
        const QList<AccountProject> &of(const QList<AccountProject> &projects);

    private:
        QList<AccountProject> m_source;
        QList<AccountProject> m_read;
        bool m_made = false;
    };
    static HandleListInputs inputsOf(const SessionStore &store);
    static HandleListInputs inputsOf(const SessionStore &store, ReadProjects &catalog,
                                     ReadProjects &remote);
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
