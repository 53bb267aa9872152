/*
 * Finds a task's project through hashes of list positions built once in the constructor. Ids are
 * tried first, with the task's text choosing between their projects; the text alone is a fallback.
 * The object holds a reference to the list and views into its names, so the list must not change
 * while the lookup is in use.
 */
#include "ProjectLookup.h"

#include "AccountProject.h"
#include "TodayTask.h"
#include "TrimmedKey.h"

#include <QVarLengthArray>

#include <algorithm>

ProjectLookup::ProjectLookup(const QList<AccountProject> &projects)
    : m_projects(projects)
{
    m_trimmedNames.reserve(projects.size());
    m_positionsById.reserve(projects.size());
    m_firstByTrimmedName.reserve(projects.size());
    QString spare;
    for (qsizetype i = 0; i < projects.size(); ++i) {
        // Every position of a repeated id is kept, so that a shared id shows up as ambiguous in
        // matching.
        m_positionsById[projects.at(i).id] << i;
        m_trimmedNames << quickTrimmed(projects.at(i).name);
        const QString &name = trimmedKey(projects.at(i).name, spare);
        // With equal names the earliest project wins.
        if (!m_firstByTrimmedName.contains(name))
            m_firstByTrimmedName.insert(name, i);
    }
}

const AccountProject *ProjectLookup::matching(const TodayTask &task) const
{
    return matching(task.projectIds(), task.project());
}

const AccountProject *ProjectLookup::matching(const QStringList &projectIds,
                                              const QString &projectText) const
{
    // The projects each distinct non-blank id names, in the order of the ids.
    qsizetype idCount = 0;
    QVarLengthArray<QStringView, 4> distinctIds;
    QVarLengthArray<qsizetype, 4> byId;
    QString spare;
    for (const QString &id : projectIds) {
        const QStringView trimmed = quickTrimmed(id);
        if (trimmed.isEmpty())
            continue;
        // Counted before duplicates are dropped: the same id given twice makes idCount 2 but is
        // looked up once.
        ++idCount;
        if (std::find(distinctIds.cbegin(), distinctIds.cend(), trimmed) != distinctIds.cend())
            continue;
        distinctIds << trimmed;
        if (const auto found = m_positionsById.constFind(trimmedKey(id, spare));
            found != m_positionsById.cend())
            byId.append(found->constData(), found->size());
    }
    const QStringView name = quickTrimmed(projectText);
    const AccountProject *byIdAndName = nullptr;
    int byIdAndNameCount = 0;
    for (const qsizetype position : std::as_const(byId)) {
        if (m_trimmedNames.at(position) == name) {
            byIdAndName = &m_projects.at(position);
            ++byIdAndNameCount;
        }
    }
    // Only a unique agreement of id and text decides here; two projects with the same id and name
    // fall through to null below.
    if (byIdAndNameCount == 1)
        return byIdAndName;
    // A sole project found by id is taken even when its name differs from the text.
    if (byId.size() == 1)
        return &m_projects.at(byId.first());
    if (byId.size() >= 2)
        return nullptr;
    // One id that matches nothing ends the search, whatever the text says. With no ids, or several
    // unknown ones, the text is still tried, as a name and then as an id.
    if (idCount == 1 || name.isEmpty())
        return nullptr;
    const QString &key = trimmedKey(projectText, spare);
    if (const auto found = m_firstByTrimmedName.constFind(key);
        found != m_firstByTrimmedName.cend())
        return &m_projects.at(*found);
    if (const auto found = m_positionsById.constFind(key); found != m_positionsById.cend())
        return &m_projects.at(found->first());
    return nullptr;
}
