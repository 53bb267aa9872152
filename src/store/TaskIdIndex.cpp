/*
 * Finds tasks by id across several lists through an open-addressing hash table. Each 64-bit slot
 * packs a position, a list number and part of the hash; the id itself is read from the list the
 * slot points to. Lists can therefore be emptied or swapped without touching the table, and slots
 * that no longer lead to a task are dropped when it grows. Room must be reserved before inserting,
 * since probing ends only at an empty slot.
 */
#include "TaskIdIndex.h"

#include <QHash>

namespace {

constexpr int positionBits = 40;
constexpr int listBits = 8;
constexpr quint64 positionMask = (quint64(1) << positionBits) - 1;
constexpr quint64 listMask = (quint64(1) << listBits) - 1;

// The top 16 bits; probing starts from the low ones, so tags still differ among neighbours.
quint64 tagOf(size_t hash)
{
    return quint64(hash >> (sizeof(size_t) * 8 - 16));
}

// Position is stored plus one, so that 0 can mean an empty slot. List 2, position 5 gives 6 in the
// low 40 bits and 2 in the next 8.
quint64 slotValue(qsizetype list, qsizetype position, size_t hash)
{
    return (quint64(position) + 1) | (quint64(list) << positionBits)
        | (tagOf(hash) << (positionBits + listBits));
}

qsizetype positionOf(quint64 slot)
{
    return qsizetype(slot & positionMask) - 1;
}

qsizetype listOf(quint64 slot)
{
    return qsizetype((slot >> positionBits) & listMask);
}

quint64 tagOfSlot(quint64 slot)
{
    return slot >> (positionBits + listBits);
}

} // namespace

void TaskIdIndex::clear()
{
    m_lists.clear();
    m_slots.clear();
    m_count = 0;
}

void TaskIdIndex::add(const QList<TodayTask> &tasks)
{
    const qsizetype list = m_lists.size();
    Q_ASSERT(quint64(list) <= listMask && quint64(tasks.size()) < positionMask);
    m_lists << tasks;
    reserve(m_count + tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        insert(list, i, tasks.at(i).id());
}

void TaskIdIndex::add(const TaskRows &rows)
{
    add(rows.ownRows());
}

const TodayTask *TaskIdIndex::taskAt(quint64 slot) const
{
    const qsizetype list = listOf(slot);
    const qsizetype position = positionOf(slot);
    if (list >= m_lists.size() || position >= m_lists.at(list).size())
        return nullptr;
    return &m_lists.at(list).at(position);
}

// Returns the slot holding the id, or the empty one where it would go. The mask works because
// capacities are powers of two.
qsizetype TaskIdIndex::slotFor(const QString &id, size_t hash) const
{
    const qsizetype mask = m_slots.size() - 1;
    const quint64 tag = tagOf(hash);
    for (qsizetype at = qsizetype(hash) & mask;; at = (at + 1) & mask) {
        const quint64 slot = m_slots.at(at);
        if (slot == 0)
            return at;
        if (tagOfSlot(slot) != tag)
            continue;
        if (const TodayTask *task = taskAt(slot); task && task->id() == id)
            return at;
    }
}

// An id already present has its slot overwritten, so the latest task added wins and the count
// stays.
void TaskIdIndex::insert(qsizetype list, qsizetype position, const QString &id)
{
    const size_t hash = qHash(id);
    const qsizetype at = slotFor(id, hash);
    if (m_slots.at(at) == 0)
        ++m_count;
    m_slots[at] = slotValue(list, position, hash);
}

void TaskIdIndex::reserve(qsizetype count)
{
    // At most three slots in four full.
    qsizetype capacity = 16;
    // 11 ids fit 16 slots (48 against 48); 12 need 32.
    while (capacity * 3 < count * 4 + 4)
        capacity *= 2;
    if (capacity <= m_slots.size())
        return;
    const QList<quint64> old = std::exchange(m_slots, QList<quint64>(capacity, 0));
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        const TodayTask *task = taskAt(slot);
        // A slot of a released list cannot be placed again by its id: it goes.
        if (!task) {
            --m_count;
            continue;
        }
        // The slot keeps only part of the hash, so it is computed again.
        const size_t hash = qHash(task->id());
        m_slots[slotFor(task->id(), hash)] = slot;
    }
}

quint64 TaskIdIndex::slotOf(const QString &id) const
{
    // An empty table would give slotFor() a mask of -1 and no slot to read.
    if (m_slots.isEmpty())
        return 0;
    const quint64 slot = m_slots.at(slotFor(id, qHash(id)));
    return slot != 0 && taskAt(slot) ? slot : 0;
}

const TodayTask *TaskIdIndex::find(const QString &id) const
{
    const quint64 slot = slotOf(id);
    return slot == 0 ? nullptr : taskAt(slot);
}

TodayTask TaskIdIndex::value(const QString &id) const
{
    const TodayTask *task = find(id);
    return task ? *task : TodayTask();
}

// The emptied list keeps its number, so slots of other lists stay right, and its own slots stay to
// keep probe runs unbroken.
void TaskIdIndex::releaseList(qsizetype list)
{
    m_lists[list] = QList<TodayTask>();
}

// Slots are not updated: an id is found only if it stands at the position it was indexed with.
void TaskIdIndex::replaceList(qsizetype list, const QList<TodayTask> &tasks)
{
    m_lists[list] = tasks;
}

// Tasks before `from` are not indexed again, so they must keep their positions.
void TaskIdIndex::extendList(qsizetype list, const QList<TodayTask> &tasks, qsizetype from)
{
    Q_ASSERT(quint64(tasks.size()) < positionMask);
    // The list first: the table grown below places again the slots it finds tasks for.
    m_lists[list] = tasks;
    reserve(m_count + tasks.size() - from);
    for (qsizetype i = from; i < tasks.size(); ++i)
        insert(list, i, tasks.at(i).id());
}

// Counts within the task's own list, without telling which list that is; -1 when not found.
qsizetype TaskIdIndex::position(const QString &id) const
{
    const quint64 slot = slotOf(id);
    return slot == 0 ? -1 : positionOf(slot);
}
