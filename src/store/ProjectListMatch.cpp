#include "ProjectListMatch.h"

#include "AccountProject.h"

#include <QStringView>

namespace {

// `text` trimmed, sharing `text` when nothing was trimmed off.
QString trimmedText(const QString &text, QStringView trimmed)
{
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

} // namespace

ProjectListMatch::ProjectListMatch(const QList<AccountProject> &projects)
{
    for (const AccountProject &project : projects) {
        m_ids.insert(project.id);
        const QStringView id = QStringView(project.id).trimmed();
        if (!id.isEmpty())
            m_trimmedIds.insert(trimmedText(project.id, id));
        const QStringView name = QStringView(project.name).trimmed();
        if (!name.isEmpty())
            m_trimmedNames.insert(trimmedText(project.name, name));
    }
}

bool ProjectListMatch::matches(const TodayTask &task) const
{
    if (m_ids.isEmpty())
        return false;
    // A task with one non-blank project id belongs to the project of that id; any other by its
    // project text, matching a project's id only when it has no id at all.
    const QString *onlyId = nullptr;
    QStringView onlyIdTrimmed;
    bool severalIds = false;
    for (const QString &id : task.projectIds) {
        const QStringView trimmed = QStringView(id).trimmed();
        if (trimmed.isEmpty())
            continue;
        if (onlyId) {
            severalIds = true;
            break;
        }
        onlyId = &id;
        onlyIdTrimmed = trimmed;
    }
    if (onlyId && !severalIds)
        return m_ids.contains(trimmedText(*onlyId, onlyIdTrimmed));
    const QStringView own = QStringView(task.project).trimmed();
    if (own.isEmpty())
        return false;
    const QString text = trimmedText(task.project, own);
    return m_trimmedNames.contains(text) || (!onlyId && m_trimmedIds.contains(text));
}
