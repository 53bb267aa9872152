/*
 * Finds a readable project name for a task by matching its text and ids against the store's
 * projects, then by walking up its parents. knownProjects builds the merged list once per
 * resolution, and matchedProjectName is run on it for the task and again for each ancestor found.
 * Bare record ids are kept out of the result, which falls back to a fixed word.
 */
#include "NoticeProjectNames.h"

#include "AccountProject.h"
#include "ServerRecordId.h"
#include "SessionStore.h"
#include "TodayTask.h"

#include <QHash>
#include <QSet>

QList<AccountProject> NoticeProjectNames::knownProjects(const SessionStore &store)
{
    QList<AccountProject> known;
    QSet<QString> keys;
    const QList<AccountProject> all
        = store.catalogProjects() + store.taskProjectChoices() + store.remoteProjects();
    // Earlier lists win, so a catalogue entry hides a remote one with the same id. Ids and names
    // share one key set, and a project with neither is dropped.
    for (const AccountProject &project : all) {
        QString key = project.id.trimmed();
        if (key.isEmpty())
            key = project.name.trimmed();
        if (key.isEmpty() || keys.contains(key))
            continue;
        keys.insert(key);
        known << project;
    }
    return known;
}

// Tries the text as a name, then the ids, then the text as an id. The ids count only if they lead
// to one distinct name: two ids both named A give A, while A and B give no answer at that step.
std::optional<QString> NoticeProjectNames::matchedProjectName(const QString &projectText,
                                                              const QStringList &projectIds,
                                                              const QList<AccountProject> &projects)
{
    QSet<QString> names;
    QHash<QString, QString> nameById;
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        if (name.isEmpty() || isServerRecordId(name))
            continue;
        names.insert(name);
        const QString id = project.id.trimmed();
        if (!id.isEmpty())
            nameById.insert(id, name);
    }
    const QString text = projectText.trimmed();
    if (!text.isEmpty() && names.contains(text))
        return text;
    QStringList found;
    for (const QString &id : projectIds) {
        const auto name = nameById.constFind(id.trimmed());
        if (name != nameById.constEnd() && !found.contains(*name))
            found << *name;
    }
    if (found.size() == 1)
        return found.first();
    const auto byText = nameById.constFind(text);
    if (byText != nameById.constEnd())
        return *byText;
    return std::nullopt;
}

QString NoticeProjectNames::resolvedProjectName(const SessionStore &store, const TodayTask &task)
{
    const QList<AccountProject> known = knownProjects(store);
    if (const auto name = matchedProjectName(task.project, task.projectIds, known))
        return *name;
    // References already followed, so that a task chain that loops back on itself ends the walk.
    QSet<QString> followed;
    const TodayTask *current = &task;
    int hops = 0;
    while (true) {
        QString reference = current->parentId.value_or(QString()).trimmed();
        // A task without a parent may carry a record id as its project text; that id is then
        // followed as if it were a parent.
        if (reference.isEmpty()) {
            const QString project = current->project.trimmed();
            if (!isServerRecordId(project))
                break;
            reference = project;
        }
        if (followed.contains(reference))
            break;
        followed.insert(reference);
        const QList<TodayTask> &tasks = store.remoteTasks();
        if (tasks.isEmpty())
            break;
        ++hops;
        const auto next = std::find_if(tasks.begin(), tasks.end(), [&](const TodayTask &t) {
            return t.id == reference || t.recordId == reference;
        });
        if (next == tasks.end())
            break;
        if (const auto name = matchedProjectName(next->project, next->projectIds, known))
            return *name;
        // Checked after the name match, so the fourth ancestor can still supply the name but a
        // fifth is never looked up.
        if (hops >= 4)
            break;
        current = &*next;
    }
    // The fallback uses the starting task's text, not that of the last ancestor reached.
    const QString own = task.project.trimmed();
    if (!own.isEmpty() && !isServerRecordId(own))
        return own;
    return QStringLiteral("无");
}
