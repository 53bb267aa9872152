/*
 * Edits a list by its slots, so placing or moving a base row never touches a task value. A new own
 * row goes to the end of its store wherever it shows in the list, and removing one renumbers the
 * slots behind it. While the base changes, the calls run releaseBase, then baseInserted or
 * baseRemoved, then setBase; base rows cannot be read in between.
 */
#include "TaskRows.h"

#include <algorithm>
#include <numeric>

TaskRows::TaskRows(QList<TodayTask> rows)
    : m_own(std::move(rows))
{
    m_slots.resize(m_own.size());
    // Own row 0 gets slot -1 and own row 1 slot -2, because 0 is already a base position.
    for (qsizetype i = 0; i < m_slots.size(); ++i)
        m_slots[i] = -i - 1;
}

TaskRows::TaskRows(std::initializer_list<TodayTask> rows)
    : TaskRows(QList<TodayTask>(rows))
{ }

TaskRows TaskRows::wholeOf(const QList<TodayTask> &base)
{
    TaskRows rows;
    rows.m_base = base;
    rows.m_slots.resize(base.size());
    std::iota(rows.m_slots.begin(), rows.m_slots.end(), qsizetype(0));
    return rows;
}

QList<TodayTask> TaskRows::toList() const
{
    return QList<TodayTask>(begin(), end());
}

bool operator==(const TaskRows &a, const TaskRows &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a.isSameRow(i, b, i) && !(a.at(i) == b.at(i)))
            return false;
    }
    return true;
}

bool operator==(const TaskRows &a, const QList<TodayTask> &b)
{
    // The size test comes first: std::equal would read past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.cbegin());
}

void TaskRows::appendBaseRow(qsizetype position)
{
    m_slots << position;
}

void TaskRows::appendRow(TodayTask row)
{
    m_own << std::move(row);
    m_slots << -m_own.size();
}

void TaskRows::insertBaseRow(qsizetype i, qsizetype position)
{
    m_slots.insert(i, position);
}

void TaskRows::insertRow(qsizetype i, TodayTask row)
{
    m_own << std::move(row);
    m_slots.insert(i, -m_own.size());
}

void TaskRows::setBaseRow(qsizetype i, qsizetype position)
{
    removeAt(i);
    m_slots.insert(i, position);
}

void TaskRows::setRow(qsizetype i, TodayTask row)
{
    const qsizetype slot = m_slots.at(i);
    if (slot < 0) {
        m_own[-slot - 1] = std::move(row);
        return;
    }
    m_own << std::move(row);
    m_slots[i] = -m_own.size();
}

void TaskRows::removeAt(qsizetype i)
{
    const qsizetype slot = m_slots.at(i);
    m_slots.removeAt(i);
    if (slot >= 0)
        return;
    // Own rows after the removed one move down by one.
    m_own.removeAt(-slot - 1);
    // With slots -1, -2 and -3, removing the row at -2 turns -3 into -2, while -1 and the base
    // positions stay.
    for (qsizetype &other : m_slots) {
        if (other < slot)
            ++other;
    }
}

void TaskRows::baseInserted(qsizetype position)
{
    // Slots of own rows are negative, so they never reach a position and stay as they are.
    for (qsizetype &slot : m_slots) {
        if (slot >= position)
            ++slot;
    }
}

void TaskRows::baseRemoved(qsizetype position)
{
    Q_ASSERT(!m_slots.contains(position));
    for (qsizetype &slot : m_slots) {
        if (slot > position)
            --slot;
    }
}
