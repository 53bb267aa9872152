#pragma once

#include "HomeListInputs.h"
#include "ProjectCard.h"

#include <QDateTime>
#include <QStringList>

class Clock;

// The lists, counts and filters of the home page, worked out from the store's caches and the
// main window's filter state. Day rules follow Asia/Shanghai.
class HomeLists
{
public:
    HomeLists(const HomeListInputs &inputs, const Clock &clock);

    static const QString allFilter; // "全部"
    static const QString selfOperatedFilter; // "自运营"
    static QStringList taskFilters();

    // Open work items due by the end of today, or overdue without a due date.
    QList<TodayTask> todayTodoItems() const;
    struct TodoCounts
    {
        qsizetype todo = 0;
        qsizetype dueToday = 0;
        qsizetype overdue = 0;
    };
    // The three counts of the to-do list, worked out in one pass.
    TodoCounts todoCounts() const;
    // Items of the to-do list neither held for review nor overdue.
    qsizetype dueTodayItems() const;
    // Items of the to-do list not held for review and overdue.
    qsizetype overdueItems() const;
    QList<TodayTask> searchResults() const;
    bool matchesHomeListFilters(const TodayTask &task) const;
    bool matchesProjectFilter(const TodayTask &task) const;
    QString activeHomeProjectId() const;
    // The home project the grid is narrowed to, or null.
    const AccountProject *activeHomeProject() const;
    QStringList projectFilterTitles() const;
    QList<ProjectCard> homeProjectCards() const;
    qint64 homeTodoCount(const AccountProject &project) const;
    bool hasProjectCatalog() const;
    bool isHomeLoading() const;

    // The present for many tasks at once: the start of tomorrow in Shanghai is worked out once.
    struct Today
    {
        explicit Today(const Clock &clock);
        // As TodayTask::isDueByToday and TodayTask::isOverdue, over the day's bounds worked
        // out once rather than for each item.
        bool isDueByToday(const TodayTask &item) const;
        bool isOverdue(const TodayTask &item) const;

        const Clock &clock;
        QDateTime tomorrow;
        QDateTime yesterday;
    };

    // The rules the lists apply to one task; the page's cache applies them too.
    // Whether any open work item of the task is due by today or overdue.
    static bool hasWorkDueByToday(const TodayTask &task, const Today &today);
    // Adds the task's items of the to-do list to `counts`.
    static void countTodoItems(const TodayTask &task, const Today &today, TodoCounts &counts);
    static bool matchesTaskFilter(const TodayTask &task, const QString &filter);

    static bool isSelfOperated(const AccountProject &project);
    static ProjectCard makeProjectCard(const AccountProject &project, qint64 todoCount,
                                       const Clock &clock);
    // The filter kept when the titles change: itself when still a title, else "全部".
    static QString settledProjectFilter(const QString &filter, const QStringList &titles);

private:
    // matchesHomeListFilters with the present and the active project worked out by the caller.
    bool matchesFilters(const TodayTask &task, const Today &today,
                        const AccountProject *active) const;

    const HomeListInputs &m_inputs;
    const Clock &m_clock;
};
