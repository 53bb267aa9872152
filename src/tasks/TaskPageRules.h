#pragma once

#include "CalendarDaySelection.h"
#include "ProjectFilterEntry.h"
#include "ProjectKey.h"
#include "ProjectLookup.h"
#include "TaskPageInputs.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

class Clock;

// The task centre's choices (days, project chip, stage chip) applied to the store's lists: which
// tasks the board shows, which the calendar counts, the project chips with their counts and
// order, and the header's figures. Pure reads; the inputs must not change while it lives.
class TaskPageRules
{
public:
    static inline const QString allFilter = QStringLiteral("全部");
    static inline const QString noProjectId = QStringLiteral("none");
    static inline const QString namePrefix = QStringLiteral("name:");
    static QStringList filters();

    struct Choices
    {
        QString selectedFilter = allFilter;
        QString selectedProjectId;
        CalendarDaySelection selectedDays;
    };

    // Project keys depend on the inputs alone: a cache kept by the caller across changes of the
    // choices saves working them out again (cleared whenever the inputs change).
    using KeyCache = QHash<QString, ProjectKey>;
    TaskPageRules(const TaskPageInputs &inputs, const Choices &choices, const Clock &clock,
                  KeyCache *keyCache = nullptr);
    TaskPageRules(const TaskPageRules &) = delete;
    TaskPageRules &operator=(const TaskPageRules &) = delete;

    bool isInSelectedDays(const TodayTask &task) const;
    bool matchesSelectedProject(const TodayTask &task) const;
    bool matchesSelectedFilter(const TodayTask &task) const;
    bool isShownOnBoard(const TodayTask &task) const;
    // In the store's order.
    QList<TodayTask> boardList() const;
    QList<TodayTask> calendarTasks() const;

    std::optional<AccountProject> project(const QString &id) const;
    ProjectKey projectKey(const TodayTask &task) const;
    QList<ProjectFilterEntry> projectFilterEntries() const;

    QList<TodayTask> ownOpenTasks() const;
    QList<TodayTask> allOpenTasks() const;
    qsizetype myTaskCount() const;
    qsizetype allTaskCount() const;
    qsizetype todayCount() const;
    qsizetype overdueCount() const;
    bool hasAnyTasks() const;

    // Monday 0 … Sunday 6 of the selection's earlier day when it is active, else of now.
    static int weekdayIndex(const CalendarDaySelection &selection, const Clock &clock);

private:
    bool itemIsInSelectedDays(const TodayTask &item) const;
    ProjectKey resolveProjectKey(const TodayTask &task) const;
    // Open work items of the open tasks of the list for which the test holds, without copies.
    template<typename Test>
    qsizetype countOpenItems(const QList<TodayTask> &tasks, Test test) const;
    const AccountProject *firstNamed(const QString &name) const;
    const AccountProject *firstWithId(const QString &id) const;

    const TaskPageInputs &m_inputs;
    Choices m_choices;
    const Clock &m_clock;
    QList<AccountProject> m_knownProjects; // the catalogue, then the list
    ProjectLookup m_lookup;
    KeyCache *m_keyCache;
    QDate m_firstDay;
    QDate m_lastDay;
};
