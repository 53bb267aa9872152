/*
 * Resolves a task to a project name in three steps: the text as a known name, the one name its ids
 * agree on, then the text as an id. The index holds its own strings, so the project list need not
 * outlive it.
 */
#include "ProjectNameMatcher.h"

#include "AccountProject.h"
#include "ServerRecordId.h"
#include "TrimmedKey.h"

ProjectNameMatcher::ProjectNameMatcher(const QList<AccountProject> &projects)
{
    m_knownNames.reserve(projects.size());
    m_nameById.reserve(projects.size());
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        if (name.isEmpty() || isServerRecordId(name))
            continue;
        m_knownNames.insert(name);
        const QString id = project.id.trimmed();
        // For a repeated id the last project's name replaces the earlier one.
        if (!id.isEmpty())
            m_nameById.insert(id, name);
    }
}

std::optional<QString> ProjectNameMatcher::match(const QString &projectText,
                                                 const QStringList &projectIds) const
{
    QString spare;
    const QString &text = trimmedKey(projectText, spare);
    if (!text.isEmpty()) {
        if (const auto known = m_knownNames.constFind(text); known != m_knownNames.cend())
            return *known;
    }
    // The one name the ids give, however often.
    const QString *byIds = nullptr;
    bool several = false;
    QString idSpare;
    for (const QString &id : projectIds) {
        const auto found = m_nameById.constFind(trimmedKey(id, idSpare));
        if (found == m_nameById.cend())
            continue;
        // Names are compared, not ids: two ids whose projects share a name still agree.
        if (!byIds)
            byIds = &*found;
        else if (*byIds != *found)
            several = true;
    }
    if (byIds && !several)
        return *byIds;
    // Also reached when the ids disagree. Blank text finds nothing, since blank ids are not
    // indexed.
    const auto byText = m_nameById.constFind(text);
    if (byText != m_nameById.cend())
        return *byText;
    return std::nullopt;
}
