#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

class ProjectTaskGroups;
class SessionStore;
struct AccountProject;
struct KelvraPerson;
struct TodayTask;

// The people directory and what it fills in: names and avatars of tasks and projects, departed
// staff hidden, and the projects decorated with their tasks' people and option names.
class SessionDirectory
{
public:
    explicit SessionDirectory(SessionStore &store);

    QCoro::Task<bool> reloadDirectory(QString token);
    void applyDirectoryPeople(const QList<KelvraPerson> &people);

    QList<AccountProject> decorateProjects(const QList<AccountProject> &projects,
                                           const QList<TodayTask> &openFolded,
                                           const QList<TodayTask> &allFolded) const;
    QList<AccountProject> decorateProjects(QList<AccountProject> projects,
                                           const ProjectTaskGroups &groups) const;
    QCoro::Task<void> reloadProjectMetrics(QString token);
    void applySavedProject(const AccountProject &project);

private:
    // The account session that `token` belongs to is still the store's.
    bool holdsSession(const QString &token) const;
    QList<AccountProject> applyDirectoryToProjects(const QList<AccountProject> &projects,
                                                   const QHash<QString, KelvraPerson> &index,
                                                   const QSet<QString> &employedIds) const;

    SessionStore &m_store;
};
