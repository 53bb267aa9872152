#pragma once

#include "TaskRows.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <map>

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

    // Each group's members (positions in the list, ascending) by key, in key order.
    using Groups = std::map<QString, QList<qsizetype>>;
    // The whole list's groups, for a caller that keeps them to fold single groups again later.
    // The folder is spent after.
    Groups takeGroups() { return std::move(m_allGroups); }
    // A task whose stage word is one of the five stays in the fold even as a parent.
    static bool namesStage(const QString &stage);
    // The row of one group of `tasks`, as a fold of them makes it.
    static TodayTask foldGroup(const QList<TodayTask> &tasks, const QString &key,
                               const QList<qsizetype> &members, const QString &stage,
                               const Clock &clock, const QLocale &locale);

private:
    TaskFolder(const QList<TodayTask> &tasks, bool split);
    Groups groupsOf(const QList<qsizetype> &positions) const;
    TodayTask foldedGroup(const QString &key, const QList<qsizetype> &members) const;
    bool isRowOf(const TodayTask &row, const QList<qsizetype> &members) const;

    const QList<TodayTask> &m_tasks;
    const Clock *m_clock = nullptr;
    QLocale m_locale;
    QStringList m_keys;
    QStringList m_stages;
    QList<bool> m_namesStage;
    Groups m_allGroups;
    QHash<QString, qsizetype> m_allRowByKey;
    QList<TodayTask> m_all;
};
