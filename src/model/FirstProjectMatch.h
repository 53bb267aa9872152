#pragma once

#include <QHash>
#include <QList>
#include <QString>

struct AccountProject;
struct TodayTask;

// The first project of a list that a task belongs to (`TodayTask::belongsToProject`: its one
// project id or, with no id, its project text as an id, or its project text as the name), found
// through the list indexed once by trimmed id and trimmed name instead of a scan per task. The
// list must outlive it.
class FirstProjectMatch
{
public:
    explicit FirstProjectMatch(const QList<AccountProject> &projects);
    // The list is held by reference: a temporary one would leave it dangling.
    explicit FirstProjectMatch(QList<AccountProject> &&projects) = delete;

    // Null when no project matches.
    const AccountProject *of(const TodayTask &task) const;

private:
    const QList<AccountProject> &m_projects;
    QHash<QString, qsizetype> m_firstById;
    QHash<QString, qsizetype> m_firstByName;
};
