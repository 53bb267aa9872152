/*
 * Makes the project name, project ids and producer of tasks agree with the account's project list.
 * tasksLinkedToProjects works on copies in three stages whose order matters: each task is linked
 * by itself, unresolved tasks then take a name from related tasks in the list, and producers are
 * filled in last because they are looked up by the settled name. matchedProjectName answers the
 * name question alone, with the same matching rules as the second stage.
 */
#include "TaskProjectLinking.h"

#include "ServerRecordId.h"

#include <QHash>
#include <QSet>

namespace {

// Each pass climbs one level, so a name reaches tasks up to four levels below the one that has it,
// and a longer chain stays unresolved beyond that.
constexpr int inheritPasses = 4;

// The known names and the id-to-name index of matchedProjectName, built once per list.
struct KnownNames
{
    QSet<QString> names;
    QHash<QString, QString> nameById;

    explicit KnownNames(const QList<AccountProject> &projects)
    {
        for (const AccountProject &project : projects) {
            // Blank names and names that look like record ids are left out, so that an id is never
            // matched as a readable name.
            const QString name = project.name.trimmed();
            if (name.isEmpty() || isServerRecordId(name))
                continue;
            names.insert(name);
            const QString id = project.id.trimmed();
            // When two projects share an id, the later one's name stays.
            if (!id.isEmpty())
                nameById.insert(id, name);
        }
    }

    // Tries the text as a name, then the ids, then the text as an id. The ids count only if they
    // lead to exactly one name: two ids that both give "A" match "A", while "A" and "B" are
    // ambiguous and fall through to the text.
    std::optional<QString> match(const QString &text, const QStringList &ids) const
    {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty() && names.contains(trimmed))
            return trimmed;
        QStringList found;
        for (const QString &id : ids) {
            const auto hit = nameById.constFind(id.trimmed());
            if (hit != nameById.cend() && !found.contains(*hit))
                found << *hit;
        }
        if (found.size() == 1)
            return found.first();
        const auto byText = nameById.constFind(trimmed);
        if (byText != nameById.cend())
            return *byText;
        return std::nullopt;
    }
};

// The two indexes of the linking, built from the project list in its order.
struct ProjectIndexes
{
    // For repeated names or ids the later project wins. Unlike KnownNames, this also holds names
    // that look like record ids.
    QHash<QString, AccountProject> byName;
    QHash<QString, AccountProject> byId;

    explicit ProjectIndexes(const QList<AccountProject> &projects)
    {
        for (const AccountProject &project : projects) {
            const QString name = project.name.trimmed();
            if (!name.isEmpty())
                byName.insert(name, project);
            if (!project.id.isEmpty())
                byId.insert(project.id, project);
        }
    }
};

void linkTo(TodayTask &task, const AccountProject &project)
{
    task.project = project.name;
    task.projectIds = {project.id};
}

TodayTask relinked(TodayTask task, const QList<AccountProject> &projects,
                   const ProjectIndexes &indexes)
{
    if (const std::optional<AccountProject> project = task.matchingProject(projects)) {
        linkTo(task, *project);
        return task;
    }
    QStringList known;
    for (const QString &id : std::as_const(task.projectIds)) {
        // Ids missing from the project list do not count towards ambiguity: one known and two
        // unknown ids are treated as one.
        if (indexes.byId.contains(id.trimmed()))
            known << id;
    }
    const QString text = task.project.trimmed();
    if (known.size() <= 1) {
        // A readable name of a known project is kept as it stands. Otherwise the text is tried as
        // a project id, and if that fails too the task stays unchanged for the inheritance stage.
        if (!text.isEmpty() && !isServerRecordId(text) && indexes.byName.contains(text))
            return task;
        const auto byId = indexes.byId.constFind(text);
        if (byId != indexes.byId.cend())
            linkTo(task, *byId);
        return task;
    }
    // Several known ids do not say which project is meant, so all are dropped. The text survives
    // only if it names a project.
    task.projectIds.clear();
    if (!indexes.byName.contains(text))
        task.project.clear();
    return task;
}

void inheritProjectNames(QList<TodayTask> &tasks, const KnownNames &known)
{
    for (int pass = 0; pass < inheritPasses; ++pass) {
        // Candidates are read as the pass found them, so each pass climbs one level.
        const QList<TodayTask> snapshot = tasks;
        QHash<QString, qsizetype> byId;
        for (qsizetype i = 0; i < snapshot.size(); ++i)
            byId.insert(snapshot.at(i).id, i);
        bool changed = false;
        for (TodayTask &task : tasks) {
            if (known.match(task.project, task.projectIds))
                continue;
            QList<qsizetype> candidates;
            const QString parent = task.parentId.value_or(QString()).trimmed();
            if (!parent.isEmpty() && byId.contains(parent))
                candidates << byId.value(parent);
            const QString text = task.project.trimmed();
            // The project text may hold the id of another task; a task that names itself is no
            // source. The parent is added first and so takes precedence.
            if (isServerRecordId(text) && byId.contains(text)
                && snapshot.at(byId.value(text)).id != task.id)
                candidates << byId.value(text);
            for (const qsizetype index : std::as_const(candidates)) {
                const TodayTask &candidate = snapshot.at(index);
                const std::optional<QString> name
                    = known.match(candidate.project, candidate.projectIds);
                if (!name)
                    continue;
                const QStringList inheritedIds = candidate.projectIds;
                task.project = *name;
                // Ids the task already has are kept even though its name is inherited.
                if (task.projectIds.isEmpty())
                    task.projectIds = inheritedIds;
                changed = true;
                break;
            }
        }
        if (!changed)
            break;
    }
    // Settles the texts: a match gets the known name, an unresolved record id is cleared, and
    // other unknown text is left alone.
    for (TodayTask &task : tasks) {
        if (const std::optional<QString> name = known.match(task.project, task.projectIds))
            task.project = *name;
        else if (isServerRecordId(task.project.trimmed()))
            task.project.clear();
    }
}

void applyProjectProducer(TodayTask &task, const ProjectIndexes &indexes)
{
    const auto found = indexes.byName.constFind(task.project.trimmed());
    if (found == indexes.byName.cend())
        return;
    const AccountProject &project = *found;
    task.producerName = project.producer;
    task.producerAvatarUrl = project.producerAvatarUrl;
    task.producerAvatarColor = project.producerAvatarColor;
    task.producerId = project.producerId;

    // The producer stands in only for a blank assignee name, and only if the first assignee is the
    // producer or a task whose phase contains "发布" has no first assignee. With producer "p1", a
    // nameless task assigned to "p1" gets the name, one assigned to "p2" does not.
    const QString firstAssignee
        = task.assigneeIds.isEmpty() ? QString() : task.assigneeIds.first().trimmed();
    const QString producerId = project.producerId.value_or(QString()).trimmed();
    const bool publishWithoutAssignee
        = firstAssignee.isEmpty() && task.phase.contains(QStringLiteral("发布"));
    const bool producerAssigned = !producerId.isEmpty() && producerId == firstAssignee;
    if (!task.assigneeName.trimmed().isEmpty() || project.producer.trimmed().isEmpty()
        || !(publishWithoutAssignee || producerAssigned))
        return;
    task.assigneeName = project.producer;
    if (project.producerAvatarUrl && !project.producerAvatarUrl->isEmpty())
        task.assigneeAvatarUrl = project.producerAvatarUrl;
    if (!project.producerAvatarColor.isEmpty())
        task.assigneeAvatarColor = project.producerAvatarColor;
    if (firstAssignee.isEmpty() && !producerId.isEmpty())
        task.assigneeIds = {producerId};
}

} // namespace

// Builds the name index anew on each call, while tasksLinkedToProjects builds its indexes once for
// the whole list.
std::optional<QString> TaskProjectLinking::matchedProjectName(const QString &projectText,
                                                              const QStringList &projectIds,
                                                              const QList<AccountProject> &projects)
{
    return KnownNames(projects).match(projectText, projectIds);
}

QList<TodayTask> TaskProjectLinking::tasksLinkedToProjects(const QList<TodayTask> &tasks,
                                                           const QList<AccountProject> &projects)
{
    const ProjectIndexes indexes(projects);
    const KnownNames known(projects);
    QList<TodayTask> linked;
    linked.reserve(tasks.size());
    for (const TodayTask &task : tasks)
        linked << relinked(task, projects, indexes);
    // Needs the complete list, since a parent can stand after its child.
    inheritProjectNames(linked, known);
    for (TodayTask &task : linked)
        applyProjectProducer(task, indexes);
    return linked;
}
