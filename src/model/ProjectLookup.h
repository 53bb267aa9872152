#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

struct AccountProject;
struct TodayTask;

// A project list indexed once by id and by trimmed name, to find the one project of a task
// (`TodayTask::matchingProject`) without scanning the list per task. The list must outlive it.
class ProjectLookup
{
public:
    explicit ProjectLookup(const QList<AccountProject> &projects);

    // The project that the task's ids (preferring one whose name is the task's text), else its
    // text as a name or an id, name; null when none or several do.
    const AccountProject *matching(const QStringList &projectIds, const QString &projectText) const;
    const AccountProject *matching(const TodayTask &task) const;

private:
    const QList<AccountProject> &m_projects;
    QList<QStringView> m_trimmedNames; // views into the projects' names
    QHash<QString, QList<qsizetype>> m_positionsById;
    QHash<QString, qsizetype> m_firstByTrimmedName;
};
