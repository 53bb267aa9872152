#pragma once

#include "TaskRows.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

// Tasks by id over shared copies of the lists that hold them, so that indexing a list copies no
// task. A later task with the same id replaces an earlier one.
class TaskIdIndex
{
public:
    void clear();
    void add(const QList<TodayTask> &tasks);
    // The rows of their own of `rows`: its base rows are those of a list added before.
    void add(const TaskRows &rows);
    // The list added `list`-th, to be taken again by replaceList: a task of it can then be
    // replaced in place without the index holding on to a copy.
    void releaseList(qsizetype list);
    // `tasks` holds the same ids at the same positions as the list it replaces.
    void replaceList(qsizetype list, const QList<TodayTask> &tasks);
    // The position of the task with this id in the list it is indexed from, or -1.
    qsizetype position(const QString &id) const;

    // Valid until the index changes.
    const TodayTask *find(const QString &id) const;
    // A default task when the id is unknown.
    TodayTask value(const QString &id) const;
    bool contains(const QString &id) const { return m_positions.contains(id); }
    qsizetype size() const { return m_positions.size(); }

private:
    QList<QList<TodayTask>> m_lists;
    QHash<QString, std::pair<qsizetype, qsizetype>> m_positions;
};
