#pragma once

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
