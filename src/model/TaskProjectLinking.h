#pragma once

#include "ProjectLookup.h"
#include "ProjectNameMatcher.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AccountProject;
struct ProjectPerson;

// How tasks are tied to their client projects: by a project text (a name or a bare server record
// id), by project ids, or through their parent tasks.

// The name of the one project a task's text or ids name among `projects`; none when nothing or
// several projects match. Projects whose name is blank or a server record id never count.
std::optional<QString> matchedProjectName(const QString &projectText, const QStringList &projectIds,
                                          const QList<AccountProject> &projects);

// The entries of `ids`, unchanged and in order, whose trimmed form is a key of `idIndex`.
QStringList knownProjectIds(const QStringList &ids,
                            const QHash<QString, const AccountProject *> &idIndex);

// Relinks, inherits names along parents (at most four levels) and copies producers, keeping the
// number and order of the tasks. Works on the list it is given: pass an rvalue to spare a copy.
QList<TodayTask> tasksLinkedToProjects(QList<TodayTask> tasks,
                                       const QList<AccountProject> &projects);

// The same over projects indexed once, for a caller that links tasks to them again and again.
class TaskProjectLinker
{
public:
    explicit TaskProjectLinker(QList<AccountProject> projects);
    // The indexes point into the list it holds.
    TaskProjectLinker(const TaskProjectLinker &) = delete;
    TaskProjectLinker &operator=(const TaskProjectLinker &) = delete;

    QList<TodayTask> linked(QList<TodayTask> tasks) const;

private:
    const QList<AccountProject> m_projects;
    const QHash<QString, const AccountProject *> m_nameIndex;
    const QHash<QString, const AccountProject *> m_idIndex;
    const ProjectNameMatcher m_matcher;
    const ProjectLookup m_lookup;
    const QList<std::optional<QString>> m_linkedNames;
};

// Trimmed non-empty names to projects, and ids as stored to projects; a later project replaces
// an earlier one with the same key. The entries point into `projects`.
QHash<QString, const AccountProject *> projectNameIndex(const QList<AccountProject> &projects);
QHash<QString, const AccountProject *> projectIdIndex(const QList<AccountProject> &projects);

// Groups tasks by trimmed project text, in list order (a blank text is a group of its own).
QHash<QString, QList<TodayTask>> tasksByProjectName(const QList<TodayTask> &tasks);

// The people of `people` that the project does not hide, in order.
QList<ProjectPerson> visibleProjectPeople(const QList<ProjectPerson> &people,
                                          const AccountProject &project);
