#include "TaskIdIndex.h"

void TaskIdIndex::clear()
{
    m_lists.clear();
    m_positions.clear();
}

void TaskIdIndex::add(const QList<TodayTask> &tasks)
{
    const qsizetype list = m_lists.size();
    m_lists << tasks;
    m_positions.reserve(m_positions.size() + tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        m_positions.insert(tasks.at(i).id(), {list, i});
}

void TaskIdIndex::add(const TaskRows &rows)
{
    add(rows.ownRows());
}

const TodayTask *TaskIdIndex::find(const QString &id) const
{
    const auto found = m_positions.constFind(id);
    if (found == m_positions.cend())
        return nullptr;
    return &m_lists.at(found->first).at(found->second);
}

TodayTask TaskIdIndex::value(const QString &id) const
{
    const TodayTask *task = find(id);
    return task ? *task : TodayTask();
}

void TaskIdIndex::releaseList(qsizetype list)
{
    m_lists[list] = QList<TodayTask>();
}

void TaskIdIndex::replaceList(qsizetype list, const QList<TodayTask> &tasks)
{
    m_lists[list] = tasks;
}

qsizetype TaskIdIndex::position(const QString &id) const
{
    const auto found = m_positions.constFind(id);
    return found == m_positions.cend() ? -1 : found->second;
}
