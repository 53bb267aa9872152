#include "ProjectListMatch.h"

#include "AccountProject.h"
#include "TrimmedKey.h"

#include <QStringView>

ProjectListMatch::ProjectListMatch(const QList<AccountProject> &projects)
{
    for (const AccountProject &project : projects) {
        m_ids.insert(project.id);
        const QStringView id = QStringView(project.id).trimmed();
        if (!id.isEmpty())
            m_trimmedIds.insert(trimmedShared(project.id, id));
        const QStringView name = QStringView(project.name).trimmed();
        if (!name.isEmpty())
            m_trimmedNames.insert(trimmedShared(project.name, name));
    }
}

bool ProjectListMatch::matches(const TodayTask &task) const
{
    if (m_ids.isEmpty())
        return false;
    // A task with one non-blank project id belongs to the project of that id; any other by its
    // project text, matching a project's id only when it has no id at all.
    const TodayTask::ProjectIdCount ids = task.nonBlankProjectIds();
    if (ids.count == 1)
        return m_ids.contains(trimmedShared(*ids.first, ids.firstTrimmed));
    const QStringView own = QStringView(task.project()).trimmed();
    if (own.isEmpty())
        return false;
    const QString text = trimmedShared(task.project(), own);
    return m_trimmedNames.contains(text) || (ids.count == 0 && m_trimmedIds.contains(text));
}
