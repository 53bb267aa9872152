#pragma once

#include "CalendarDaySelection.h"
#include "ProjectFilterEntry.h"
#include "ProjectKey.h"
#include "ProjectLookup.h"
#include "TaskPageInputs.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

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

    // One open work item of a board task, as the day and project rules see it.
    struct BoardItem
    {
        QDate day; // of its due date, else its creation date; null with neither
        qsizetype key; // into Memo::keys
    };
    // The catalogue, then the list, each id once, with its lookup; made once per inputs.
    struct KnownProjects
    {
        explicit KnownProjects(QList<AccountProject> projects);
        KnownProjects(const KnownProjects &) = delete;
        KnownProjects &operator=(const KnownProjects &) = delete;
        const QList<AccountProject> list;
        const ProjectLookup lookup; // over `list`
    };
    // What depends on the inputs alone, kept by the caller across changes of the choices so that
    // a change of chip or day works out only what the choice changes (cleared whenever the
    // inputs change).
    struct Memo
    {
        std::shared_ptr<const KnownProjects> known;
        QHash<QString, ProjectKey> keyById;
        // Per board task, in the store's order: its own key and its open work items. The items
        // of every task lie in one list, those of row r from itemStart[r] to itemStart[r + 1],
        // so that a pass over the board reads them one after another.
        std::optional<QList<qsizetype>> taskKeys;
        QList<BoardItem> items;
        QList<qsizetype> itemStart;
        QList<ProjectKey> keys;
        // The place of each project chip's possible name in the names' collation order.
        QHash<QString, qsizetype> nameRanks;
        // Day counts of the calendar, by chosen project id.
        QHash<QString, QHash<QDate, int>> dayCounts;
        std::optional<qsizetype> allCount;
        // The own figures read the clock only through the Shanghai day, so they hold for the
        // day they were counted on.
        struct OwnFigures
        {
            qsizetype mine = 0;
            qsizetype today = 0;
            qsizetype overdue = 0;
        };
        std::optional<OwnFigures> ownFigures;
        QDate ownFiguresDay;
    };
    TaskPageRules(const TaskPageInputs &inputs, const Choices &choices, const Clock &clock,
                  Memo *memo = nullptr);
    TaskPageRules(const TaskPageRules &) = delete;
    TaskPageRules &operator=(const TaskPageRules &) = delete;

    bool isInSelectedDays(const TodayTask &task) const;
    bool matchesSelectedProject(const TodayTask &task) const;
    bool matchesSelectedFilter(const TodayTask &task) const;
    bool isShownOnBoard(const TodayTask &task) const;
    // In the store's order.
    QList<TodayTask> boardList() const;
    // The board as positions in the inputs' board tasks, without copies of the tasks.
    QList<qsizetype> boardRows() const;
    QList<TodayTask> calendarTasks() const;
    // The open work items of the calendar tasks per Shanghai day.
    QHash<QDate, int> calendarDayCounts() const;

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
    template<typename Rows, typename Test>
    qsizetype countOpenItems(const Rows &tasks, Test test) const;
    // The memo's board index, built on first use; a rules object without a memo keeps its own.
    const Memo &boardIndex() const;
    // The open work items of the board task at `row`.
    static std::span<const BoardItem> itemsOf(const Memo &memo, qsizetype row);
    bool rowIsInSelectedDays(qsizetype row) const;
    bool rowIsShown(qsizetype row) const;
    qsizetype remembered(std::optional<qsizetype> Memo::*field,
                         const std::function<qsizetype()> &count) const;
    // The three figures of the own tasks, counted in one pass on the day of now.
    Memo::OwnFigures ownFigures() const;
    Memo::OwnFigures countOwnFigures() const;
    const AccountProject *firstNamed(const QString &name) const;
    const AccountProject *firstWithId(const QString &id) const;

    const TaskPageInputs &m_inputs;
    Choices m_choices;
    const Clock &m_clock;
    std::shared_ptr<const KnownProjects> m_known;
    mutable Memo *m_memo;
    mutable std::unique_ptr<Memo> m_ownMemo;
    QDate m_firstDay;
    QDate m_lastDay;
};
