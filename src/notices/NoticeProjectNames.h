#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SessionStore;
struct AccountProject;
struct TodayTask;

// The project name a notice shows for a task, read from the store's project lists and tasks.
// Mirrors the store's project-name resolution; once the store offers it, this forwards to it.
class NoticeProjectNames
{
public:
    // The store's catalogue, task-choice and remote projects, first of each trimmed id (or name).
    static QList<AccountProject> knownProjects(const SessionStore &store);
    // The name of the project that the text or the ids name; none when nothing or several do.
    static std::optional<QString> matchedProjectName(const QString &projectText,
                                                     const QStringList &projectIds,
                                                     const QList<AccountProject> &projects);
    // The task's project, else one found up to four parent hops away, else its own text unless
    // it is a bare record id, else "无". Never empty.
    static QString resolvedProjectName(const SessionStore &store, const TodayTask &task);
};
