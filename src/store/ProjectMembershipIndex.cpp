/*
 * Files each task's index under the trimmed project ids and project texts that it and its work
 * items name, in two hashes, and answers a project by merging its two index lists. The
 * constructors differ only in which tasks they feed to addTask and under which index. The merge in
 * indicesOf needs each list ascending and without repeats, so a constructor that reads tasks out
 * of index order has to sort before it ends.
 */
#include "ProjectMembershipIndex.h"

#include "TrimmedKey.h"

#include <QStringView>

#include <algorithm>

ProjectMembershipIndex::ProjectMembershipIndex(const QList<TodayTask> &tasks)
{
    m_byId.reserve(tasks.size());
    m_byName.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        addTask(tasks.at(i), i);
}

ProjectMembershipIndex::ProjectMembershipIndex(const QList<TodayTask> &tasks,
                                               const QList<qsizetype> &positions)
{
    m_byId.reserve(positions.size());
    m_byName.reserve(positions.size());
    // The tasks are read in list order, where they lie in memory, each under its index in
    // `positions`; the indices of each key are put in order after.
    QList<qsizetype> indexAt(tasks.size(), -1);
    for (qsizetype i = 0; i < positions.size(); ++i)
        indexAt[positions.at(i)] = i;
    for (qsizetype position = 0; position < tasks.size(); ++position) {
        if (indexAt.at(position) >= 0)
            addTask(tasks.at(position), indexAt.at(position));
    }
    // With positions {5, 2}, task 2 is read first under index 1 and task 5 then under index 0, so
    // a key both share holds {1, 0} until this sort.
    for (QHash<QString, QList<qsizetype>> *byKey : {&m_byId, &m_byName}) {
        for (QList<qsizetype> &indices : *byKey)
            std::sort(indices.begin(), indices.end());
    }
}

ProjectMembershipIndex::ProjectMembershipIndex(const QList<const TodayTask *> &tasks)
{
    m_byId.reserve(tasks.size());
    m_byName.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        addTask(*tasks.at(i), i);
}

void ProjectMembershipIndex::addTask(const TodayTask &task, qsizetype index)
{
    addKeys(task, index);
    // Work items go in under the index of the task above them, so a lookup yields that task. Only
    // this one level is read.
    for (const TodayTask &item : task.children().isEmpty() ? task.allChildren() : task.children())
        addKeys(item, index);
}

void ProjectMembershipIndex::add(QHash<QString, QList<qsizetype>> &byKey, const QString &key,
                                 qsizetype index)
{
    QList<qsizetype> &indices = byKey[key];
    // All keys of one task are added in a row, so looking at the last entry is enough to keep an
    // index from repeating when a task and its items name the same project.
    if (indices.isEmpty() || indices.last() != index)
        indices << index;
}

void ProjectMembershipIndex::addKeys(const TodayTask &task, qsizetype index)
{
    // A task names its project by id (its one trimmed project id, or its project text when it
    // has no id) and by name (its project text).
    const QStringView own = quickTrimmed(task.project());
    const TodayTask::ProjectIdCount ids = task.nonBlankProjectIds();
    if (!own.isEmpty()) {
        const QString name = trimmedShared(task.project(), own);
        add(m_byName, name, index);
        if (ids.count == 0)
            add(m_byId, name, index);
    }
    if (ids.count == 1)
        add(m_byId, trimmedShared(*ids.first, ids.firstTrimmed), index);
}

QList<qsizetype> ProjectMembershipIndex::indicesOf(const QString &projectId,
                                                   const QString &projectName) const
{
    static const QList<qsizetype> none;
    const auto find = [](const QHash<QString, QList<qsizetype>> &byKey,
                         const QString &text) -> const QList<qsizetype> & {
        const QStringView trimmed = quickTrimmed(text);
        if (trimmed.isEmpty())
            return none;
        const auto found = byKey.constFind(trimmedShared(text, trimmed));
        return found == byKey.cend() ? none : *found;
    };
    const QList<qsizetype> &byId = find(m_byId, projectId);
    const QList<qsizetype> &byName = find(m_byName, projectName);
    QList<qsizetype> merged;
    merged.reserve(byId.size() + byName.size());
    // An index found by both id and name comes out once: {0, 2} and {2, 5} give {0, 2, 5}. A blank
    // id or name adds nothing.
    std::set_union(byId.cbegin(), byId.cend(), byName.cbegin(), byName.cend(),
                   std::back_inserter(merged));
    return merged;
}
