#include "ProjectNameMatcher.h"

#include "AccountProject.h"
#include "ServerRecordId.h"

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
        if (!id.isEmpty())
            m_nameById.insert(id, name);
    }
}

std::optional<QString> ProjectNameMatcher::match(const QString &projectText,
                                                 const QStringList &projectIds) const
{
    const QString text = projectText.trimmed();
    if (!text.isEmpty() && m_knownNames.contains(text))
        return text;
    QStringList names;
    for (const QString &id : projectIds) {
        const auto found = m_nameById.constFind(id.trimmed());
        if (found != m_nameById.cend() && !names.contains(*found))
            names << *found;
    }
    if (names.size() == 1)
        return names.first();
    const auto byText = m_nameById.constFind(text);
    if (byText != m_nameById.cend())
        return *byText;
    return std::nullopt;
}
