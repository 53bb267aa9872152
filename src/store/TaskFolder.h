#pragma once

#include "TaskRows.h"
#include "TodayTask.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include <span>

class Clock;

// Folds a task list, and subsets of it, into one row per fold key. Each task's key is worked out
// once; a subset that holds the whole of a group takes the group's row from the full fold.
class TaskFolder
{
public:
    // `tasks` must outlive the folder.
    TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock,
               const QLocale &locale);
    // Same, taking the rows of `earlier` (an earlier fold with the same split, on the same day
    // and in the same locale) for the groups whose members are those the rows were made of.
    TaskFolder(const QList<TodayTask> &tasks, bool split, const Clock &clock, const QLocale &locale,
               const QList<TodayTask> &earlier);

    // Every task folded: groups in key order (code points), members in list order. A task that
    // is the parent of another task of the list is left out unless its phase names a stage.
    const QList<TodayTask> &all() const { return m_all; }
    // The tasks at the given positions (ascending) folded as if they were the whole list: rows
    // over all(), a group held whole being all()'s row, any other folded anew.
    TaskRows subset(const QList<qsizetype> &positions) const;

    // The positions of the tasks that the fold keeps, group after group and in list order
    // within a group: the order of the folded rows' members, without building the rows.
    static QList<qsizetype> memberOrder(const QList<TodayTask> &tasks, bool split);
    // memberOrder(tasks, false) of this folder's tasks, without working their keys out again.
    // Not after takeGroups().
    QList<qsizetype> unsplitMemberOrder() const;

    // Every task's fold key, and every position (parents left out of the fold too) ordered by
    // key in code points, then by position: the tasks of one key are one run of that order.
    class Groups
    {
    public:
        const QString &keyOf(qsizetype position) const { return m_keys.at(position); }
        // The positions whose key is `key`, ascending.
        QList<qsizetype> positionsOf(const QString &key) const;
        // The task at `position` takes `key`.
        void rekey(qsizetype position, const QString &key);
        // A task after the last one, with `key`.
        void append(const QString &key);

    private:
        friend class TaskFolder;
        // The first place in the order at or after (key, position).
        qsizetype lowerBound(const QString &key, qsizetype position) const;

        QStringList m_keys;
        QList<qsizetype> m_order;
    };
    // The whole list's keys and order, for a caller that keeps them to fold single groups again
    // later. The folder is spent after.
    Groups takeGroups() { return std::move(m_groups); }
    // A task whose stage word is one of the five stays in the fold even as a parent.
    static bool namesStage(const QString &stage);
    // The row of one group of `tasks`, as a fold of them makes it.
    static TodayTask foldGroup(const QList<TodayTask> &tasks, const QString &key,
                               const QList<qsizetype> &members, const QString &stage,
                               const Clock &clock, const QLocale &locale);

private:
    // Each position's rank among the distinct keys (key order), the first position of each rank,
    // and every position ordered by rank, ascending within one.
    struct KeyRanks
    {
        QList<qsizetype> rank;
        QList<qsizetype> firstOfRank;
        QList<qsizetype> order;
    };

    TaskFolder(const QList<TodayTask> &tasks, bool split);
    template<typename KeyAt>
    static KeyRanks rankKeys(qsizetype count, KeyAt keyAt);
    static TodayTask foldGroup(const QList<TodayTask> &tasks, const QString &key,
                               std::span<const qsizetype> members, const QString &stage,
                               const Clock &clock, const QLocale &locale);
    // Whether a fold of tasks whose parents are `parentIds` leaves the task at `position` out.
    bool isLeftOut(qsizetype position, const QSet<QString> &parentIds) const;
    // The trimmed parent ids of the tasks at the positions marked in `in` (all when empty).
    QSet<QString> parentIdsOf(const QList<bool> &in) const;
    std::span<const qsizetype> membersOf(qsizetype group) const;
    TodayTask foldedGroup(std::span<const qsizetype> members) const;
    bool isRowOf(const TodayTask &row, std::span<const qsizetype> members) const;

    const QList<TodayTask> &m_tasks;
    const Clock *m_clock = nullptr;
    QLocale m_locale;
    Groups m_groups;
    QStringList m_stages;
    QList<bool> m_namesStage;
    // Each position's rank among the distinct keys (key order).
    QList<qsizetype> m_rank;
    bool m_anyParent = false;
    // The trimmed ids the tasks name as parents (none looked for when no task names one).
    QSet<QString> m_parentIds;
    // Split: the size of each key less its assignee; empty when unsplit (or no tasks).
    QList<qsizetype> m_unsplitSizes;
    // The whole list's groups: their members, group after group, where each begins (and the
    // end), and the group of each rank (-1 when all its tasks are left out).
    QList<qsizetype> m_members;
    QList<qsizetype> m_groupStart;
    QList<qsizetype> m_groupOfRank;
    QList<TodayTask> m_all;
};
