#pragma once

#include "TaskRows.h"
#include "TodayTask.h"

#include <QList>
#include <QString>

// Tasks by id over shared copies of the lists that hold them, so that indexing a list copies no
// task and the index itself holds no text: one eight-byte slot per place of an open table. A
// later task with the same id replaces an earlier one.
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
    // The same, with the tasks from `from` on new to the index, whose ids it holds nowhere.
    void extendList(qsizetype list, const QList<TodayTask> &tasks, qsizetype from);
    // The position of the task with this id in the list it is indexed from, or -1.
    qsizetype position(const QString &id) const;

    // Valid until the index changes.
    const TodayTask *find(const QString &id) const;
    // A default task when the id is unknown.
    TodayTask value(const QString &id) const;
    bool contains(const QString &id) const { return find(id) != nullptr; }
    qsizetype size() const { return m_count; }

private:
    // The task a full slot names, or null when its list no longer holds it.
    const TodayTask *taskAt(quint64 slot) const;
    // The full slot of `id`, or 0 when it has none or its list no longer holds the task.
    quint64 slotOf(const QString &id) const;
    // The slot that holds `id`, else the empty slot where it would go.
    qsizetype slotFor(const QString &id, size_t hash) const;
    void insert(qsizetype list, qsizetype position, const QString &id);
    void reserve(qsizetype count);

    QList<QList<TodayTask>> m_lists;
    // Linear probing over a power-of-two table. A slot is 0 when empty, else the task's position
    // plus one (low 40 bits), its list (8 bits) and the top 16 bits of its id's hash.
    QList<quint64> m_slots;
    qsizetype m_count = 0;
};
