#include "ProjectMembershipIndex.h"

namespace {

// A task names its project by id (its one trimmed project id, or its project text when it has
// no id) and by name (its project text); the prefixes keep the two apart.
QString idKey(const QString &id)
{
    return QStringLiteral("i:") + id;
}

QString nameKey(const QString &name)
{
    return QStringLiteral("n:") + name;
}

} // namespace

ProjectMembershipIndex::ProjectMembershipIndex(const QList<TodayTask> &tasks)
{
    m_byKey.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        addTask(tasks.at(i), i);
}

ProjectMembershipIndex::ProjectMembershipIndex(const QList<TodayTask> &tasks,
                                               const QList<qsizetype> &positions)
{
    m_byKey.reserve(positions.size());
    for (qsizetype i = 0; i < positions.size(); ++i)
        addTask(tasks.at(positions.at(i)), i);
}

void ProjectMembershipIndex::addTask(const TodayTask &task, qsizetype index)
{
    addKeys(task, index);
    for (const TodayTask &item : task.children.isEmpty() ? task.allChildren : task.children)
        addKeys(item, index);
}

void ProjectMembershipIndex::add(const QString &key, qsizetype index)
{
    QList<qsizetype> &indices = m_byKey[key];
    if (indices.isEmpty() || indices.last() != index)
        indices << index;
}

void ProjectMembershipIndex::addKeys(const TodayTask &task, qsizetype index)
{
    const QString own = task.project.trimmed();
    QStringList ids;
    for (const QString &id : task.projectIds) {
        const QString trimmed = id.trimmed();
        if (!trimmed.isEmpty())
            ids << trimmed;
    }
    if (!own.isEmpty())
        add(nameKey(own), index);
    if (ids.isEmpty() && !own.isEmpty())
        add(idKey(own), index);
    else if (ids.size() == 1)
        add(idKey(ids.first()), index);
}

QList<qsizetype> ProjectMembershipIndex::indicesOf(const QString &projectId,
                                                   const QString &projectName) const
{
    const QString id = projectId.trimmed();
    const QString name = projectName.trimmed();
    static const QList<qsizetype> none;
    const QList<qsizetype> &byId = id.isEmpty() ? none : m_byKey.value(idKey(id));
    const QList<qsizetype> &byName = name.isEmpty() ? none : m_byKey.value(nameKey(name));
    QList<qsizetype> merged;
    merged.reserve(byId.size() + byName.size());
    std::set_union(byId.cbegin(), byId.cend(), byName.cbegin(), byName.cend(),
                   std::back_inserter(merged));
    return merged;
}
