#include "ProjectLookup.h"

#include "AccountProject.h"
#include "TodayTask.h"

ProjectLookup::ProjectLookup(const QList<AccountProject> &projects)
    : m_projects(projects)
{
    m_positionsById.reserve(projects.size());
    m_firstByTrimmedName.reserve(projects.size());
    for (qsizetype i = 0; i < projects.size(); ++i) {
        m_positionsById[projects.at(i).id] << i;
        const QString name = projects.at(i).name.trimmed();
        if (!m_firstByTrimmedName.contains(name))
            m_firstByTrimmedName.insert(name, i);
    }
}

const AccountProject *ProjectLookup::matching(const TodayTask &task) const
{
    return matching(task.projectIds, task.project);
}

const AccountProject *ProjectLookup::matching(const QStringList &projectIds,
                                              const QString &projectText) const
{
    qsizetype idCount = 0;
    QStringList distinctIds;
    for (const QString &id : projectIds) {
        const QString trimmed = id.trimmed();
        if (trimmed.isEmpty())
            continue;
        ++idCount;
        if (!distinctIds.contains(trimmed))
            distinctIds << trimmed;
    }
    const QString name = projectText.trimmed();
    QList<qsizetype> byId;
    for (const QString &id : std::as_const(distinctIds))
        byId << m_positionsById.value(id);
    const AccountProject *byIdAndName = nullptr;
    int byIdAndNameCount = 0;
    for (const qsizetype position : std::as_const(byId)) {
        if (m_projects.at(position).name.trimmed() == name) {
            byIdAndName = &m_projects.at(position);
            ++byIdAndNameCount;
        }
    }
    if (byIdAndNameCount == 1)
        return byIdAndName;
    if (byId.size() == 1)
        return &m_projects.at(byId.first());
    if (byId.size() >= 2)
        return nullptr;
    if (idCount == 1 || name.isEmpty())
        return nullptr;
    if (const auto found = m_firstByTrimmedName.constFind(name);
        found != m_firstByTrimmedName.cend())
        return &m_projects.at(*found);
    if (const auto found = m_positionsById.constFind(name); found != m_positionsById.cend())
        return &m_projects.at(found->first());
    return nullptr;
}
