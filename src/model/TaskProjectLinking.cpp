/*
 * Ties tasks to client projects and copies the project's producer onto them. TaskProjectLinker
 * indexes the projects once; its linked() first relinks tasks by id or text, then lets unmatched
 * tasks inherit from a parent or a referenced task, and last writes the final name and producer. A
 * list of matched names, parallel to the tasks, carries the result from step to step, so tasks
 * must not be added, removed or reordered in between. Around this stand helpers for indexing,
 * grouping and filtering, and the TodayTask methods that test project membership or fill in a
 * producer.
 */
#include "TaskProjectLinking.h"

#include "AccountProject.h"
#include "ProjectLookup.h"
#include "ProjectNameMatcher.h"
#include "ProjectPerson.h"
#include "ServerRecordId.h"
#include "TrimmedKey.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace {

constexpr int inheritPasses = 4;

void linkTo(TodayTask &task, const AccountProject &project)
{
    // Reads go through a const reference so that they pick the const accessors; the mutable ones
    // are called only to write.
    const TodayTask &held = task;
    if (!holdsValue(held.project(), project.name))
        task.project() = project.name;
    // The project's id in the task's own one-entry list, or in a new list.
    if (held.projectIds().size() == 1) {
        // Writing through the index detaches a list shared with other tasks, so an id that is
        // already right is left alone.
        if (!holdsValue(held.projectIds().constFirst(), project.id))
            task.projectIds()[0] = project.id;
    } else {
        task.projectIds() = QStringList {project.id};
    }
}

std::optional<QString> matchedName(const TodayTask &task, const ProjectNameMatcher &matcher)
{
    return matcher.match(task.project(), task.projectIds());
}

// Counts entries, not distinct projects: a known id listed twice gives 2.
qsizetype knownProjectIdCount(const QStringList &ids,
                              const QHash<QString, const AccountProject *> &idIndex)
{
    QString spare;
    return std::count_if(ids.cbegin(), ids.cend(), [&](const QString &id) {
        return idIndex.contains(trimmedKey(id, spare));
    });
}

// The name a task linked to each project matches: its trimmed name, unless that is blank or a
// record id.
QList<std::optional<QString>> linkedProjectNames(const QList<AccountProject> &projects)
{
    QList<std::optional<QString>> names;
    names.reserve(projects.size());
    // A project without a usable name still gets an empty entry, which keeps the result parallel
    // to `projects`; relinkInPlace finds entries by position.
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        names << (name.isEmpty() || isServerRecordId(name) ? std::nullopt : std::optional(name));
    }
    return names;
}

// Each task to the one project its ids or text name; a task naming several known projects keeps
// none of them. Gives the name each task then matches, or none. `linkedNames` are the projects'
// linkedProjectNames.
QList<std::optional<QString>> relinkInPlace(QList<TodayTask> &tasks,
                                            const QList<AccountProject> &projects,
                                            const ProjectLookup &lookup,
                                            const QList<std::optional<QString>> &linkedNames,
                                            const QHash<QString, const AccountProject *> &nameIndex,
                                            const QHash<QString, const AccountProject *> &idIndex,
                                            const ProjectNameMatcher &matcher)
{
    QList<std::optional<QString>> names;
    names.reserve(tasks.size());
    QString spare;
    for (TodayTask &task : tasks) {
        const TodayTask &held = task;
        const AccountProject *linked = lookup.matching(held);
        // The lookup has the first say; the text is tried as a project id only when it finds
        // nothing.
        if (!linked) {
            const QString &text = trimmedKey(held.project(), spare);
            if (knownProjectIdCount(held.projectIds(), idIndex) <= 1) {
                // A known name wins over an id: if "p7" is one project's name and another's id,
                // the text is left to the matcher. A text shaped like a record id is tried as an
                // id even when some project bears it as a name.
                const bool namesKnownProject
                    = !text.isEmpty() && nameIndex.contains(text) && !isServerRecordId(text);
                if (!namesKnownProject) {
                    if (const auto byId = idIndex.constFind(text); byId != idIndex.cend())
                        linked = *byId;
                }
            } else {
                // Several known ids give no single answer, so the whole list goes, unknown ids
                // included. The text stays only if it is a project's name, and the matcher then
                // has nothing else to go by.
                task.projectIds().clear();
                if (!nameIndex.contains(text) && !held.project().isNull())
                    task.project() = QString();
            }
        }
        if (linked) {
            linkTo(task, *linked);
            // The position comes from pointer subtraction, so `lookup` and `idIndex` must point
            // into this very `projects` list. A project with an empty entry falls through to the
            // matcher.
            if (const std::optional<QString> &name
                = linkedNames.at(linked - projects.constData())) {
                names << name;
                continue;
            }
        }
        names << matchedName(task, matcher);
    }
    return names;
}

// Tasks without a project of their own take the one of their parent, or of the task their text
// names by record id, over at most four levels; each pass reads the state before it. `names`
// holds the name each task matches, or none, and is kept up to date.
void inheritInPlace(QList<TodayTask> &list, const ProjectNameMatcher &matcher,
                    QList<std::optional<QString>> &names)
{
    QList<qsizetype> unmatched;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!names.at(i))
            unmatched << i;
    }
    if (unmatched.isEmpty())
        return;
    // If two tasks share an id, the later one is found.
    QHash<QString, qsizetype> byId;
    byId.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        byId.insert(list.at(i).id(), i);
    // A change found during a pass and applied after it. Empty `ids` mean that the task keeps its
    // own.
    struct Inherited
    {
        qsizetype index;
        QString name;
        std::optional<QStringList> ids;
    };
    QString parentSpare;
    QString textSpare;
    // A name moves down one level per pass. In a chain of five unmatched tasks below a matched
    // one, passes 1 to 4 can fill the first four, and the fifth stays unmatched.
    for (int pass = 0; pass < inheritPasses; ++pass) {
        QList<Inherited> inherited;
        for (const qsizetype i : std::as_const(unmatched)) {
            const TodayTask &task = list.at(i);
            QVarLengthArray<qsizetype, 2> candidates;
            const QString &parent = trimmedKey(task.parentId(), parentSpare);
            // The blank check keeps a task with an empty id from acting as parent to tasks that
            // have none.
            if (const auto found = byId.constFind(parent);
                !parent.isEmpty() && found != byId.cend())
                candidates << *found;
            const QString &text = trimmedKey(task.project(), textSpare);
            // A task whose text is its own id must not become its own source.
            if (const auto found = byId.constFind(text);
                found != byId.cend() && list.at(*found).id() != task.id() && isServerRecordId(text))
                candidates << *found;
            // The parent was added first and so is preferred; the task named by the text serves
            // when the parent has no name yet.
            for (const qsizetype candidate : std::as_const(candidates)) {
                if (const std::optional<QString> &name = names.at(candidate)) {
                    inherited << Inherited {i, *name,
                                            task.projectIds().isEmpty()
                                                ? std::optional(list.at(candidate).projectIds())
                                                : std::nullopt};
                    break;
                }
            }
        }
        // With nothing changed, another pass would read the same state and find nothing either.
        if (inherited.isEmpty())
            break;
        for (const Inherited &change : std::as_const(inherited)) {
            TodayTask &task = list[change.index];
            task.project() = change.name;
            if (change.ids)
                task.projectIds() = *change.ids;
            // Matched afresh, because a task that kept its own ids may still match no project. It
            // then stays in `unmatched` and is tried again in the next pass.
            names[change.index] = matchedName(task, matcher);
        }
        unmatched.removeIf([&names](qsizetype i) { return names.at(i).has_value(); });
    }
}

} // namespace

std::optional<QString> matchedProjectName(const QString &projectText, const QStringList &projectIds,
                                          const QList<AccountProject> &projects)
{
    // The matcher is built anew on each call; for many tasks, TaskProjectLinker builds it once.
    return ProjectNameMatcher(projects).match(projectText, projectIds);
}

QStringList knownProjectIds(const QStringList &ids,
                            const QHash<QString, const AccountProject *> &idIndex)
{
    QStringList known;
    for (const QString &id : ids) {
        if (idIndex.contains(id.trimmed()))
            known << id;
    }
    return known;
}

// The pointers hold only while the list lives and its storage is not changed or detached.
QHash<QString, const AccountProject *> projectNameIndex(const QList<AccountProject> &projects)
{
    QHash<QString, const AccountProject *> index;
    for (const AccountProject &project : projects) {
        const QString name = project.name.trimmed();
        if (!name.isEmpty())
            index.insert(name, &project);
    }
    return index;
}

QHash<QString, const AccountProject *> projectIdIndex(const QList<AccountProject> &projects)
{
    QHash<QString, const AccountProject *> index;
    for (const AccountProject &project : projects) {
        if (!project.id.isEmpty())
            index.insert(project.id, &project);
    }
    return index;
}

QList<TodayTask> tasksLinkedToProjects(QList<TodayTask> tasks,
                                       const QList<AccountProject> &projects)
{
    return TaskProjectLinker(projects).linked(std::move(tasks));
}

// Members are initialised in the order the class declares them, so m_projects must stay declared
// first: the others are built from the stored list, not from the emptied parameter. Being const,
// that list never detaches, and pointers into it stay good.
TaskProjectLinker::TaskProjectLinker(QList<AccountProject> projects)
    : m_projects(std::move(projects))
    , m_nameIndex(projectNameIndex(m_projects))
    , m_idIndex(projectIdIndex(m_projects))
    , m_matcher(m_projects)
    , m_lookup(m_projects)
    , m_linkedNames(linkedProjectNames(m_projects))
{ }

QList<TodayTask> TaskProjectLinker::linked(QList<TodayTask> tasks) const
{
    QList<std::optional<QString>> names = relinkInPlace(tasks, m_projects, m_lookup, m_linkedNames,
                                                        m_nameIndex, m_idIndex, m_matcher);
    // Runs after relinking, which fills `names`, and before the producers are copied, so that
    // tasks with an inherited project get its producer too.
    inheritInPlace(tasks, m_matcher, names);
    // A matched name is a trimmed project name, so the task takes that project's producer; any
    // other text names no project.
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        TodayTask &task = tasks[i];
        const TodayTask &held = task;
        if (const std::optional<QString> &name = names.at(i)) {
            if (!holdsValue(held.project(), *name))
                task.project() = *name;
            if (const auto project = m_nameIndex.constFind(*name); project != m_nameIndex.cend())
                task.applyProjectProducer(**project);
        } else if (isServerRecordId(held.project())) {
            // A record id that led to no project is cleared, while ordinary unmatched text is
            // kept.
            task.project() = QString();
        }
    }
    return tasks;
}

TodayTask TodayTask::applyingProjectProducer(const AccountProject &project) const
{
    TodayTask task = *this;
    task.applyProjectProducer(project);
    return task;
}

void TodayTask::applyProjectProducer(const AccountProject &project)
{
    TodayTask &task = *this;
    const TodayTask &held = *this;
    // The producer fields are overwritten in every case; the checks below guard only the assignee.
    task.setProducerName(project.producer);
    task.setProducerAvatarUrl(project.producerAvatarUrl);
    task.setProducerAvatarColor(project.producerAvatarColor);
    task.setProducerId(project.producerId);

    if (!quickTrimmed(held.assigneeName()).isEmpty())
        return;
    const QStringView producer = quickTrimmed(project.producer);
    if (producer.isEmpty())
        return;
    const QStringView producerId = trimmedView(project.producerId);
    // This view points into the task's own id list, so it must not be read once that list is
    // replaced below.
    const QStringView firstAssignee = held.assigneeIds().isEmpty()
        ? QStringView()
        : quickTrimmed(held.assigneeIds().constFirst());
    const bool noFirstAssignee = firstAssignee.isEmpty();
    const bool unnamedPublish = noFirstAssignee && held.stage().names(Stage::Publish);
    const bool producerAssigned = !producerId.isEmpty() && producerId == firstAssignee;
    // With producer id "u1", a Publish task without a first assignee takes the producer's name and
    // the list ["u1"]. A task already assigned to "u1" but lacking a name takes the name and keeps
    // its list. A task at another stage with no assignee stays unassigned.
    if (unnamedPublish || producerAssigned) {
        if (!holdsValue(held.assigneeName(), project.producer))
            task.assigneeName() = project.producer;
        // A project without an avatar or colour leaves the assignee's present one in place.
        if (project.producerAvatarUrl && !project.producerAvatarUrl->isEmpty())
            task.setAssigneeAvatarUrl(project.producerAvatarUrl);
        if (!project.producerAvatarColor.isEmpty())
            task.setAssigneeAvatarColor(project.producerAvatarColor);
        if (noFirstAssignee && !producerId.isEmpty())
            task.assigneeIds() = QStringList {producerId.toString()};
    }
}

bool TodayTask::belongsToAccountProject(const AccountProject &project) const
{
    // One non-blank id decides; the id is compared trimmed.
    if (const ProjectIdCount ids = nonBlankProjectIds(); ids.count == 1)
        return ids.firstTrimmed == project.id;
    // With no id, or with several, the decision falls to the check that also takes the project's
    // name.
    return belongsToProject(project.id, project.name);
}

bool TodayTask::belongsToProjectWithSubtasks(const QString &projectId,
                                             const QString &projectName) const
{
    if (belongsToProject(projectId, projectName))
        return true;
    // Only one level down is searched, and allChildren() counts only when children() is empty.
    const QList<TodayTask> &items = children().isEmpty() ? allChildren() : children();
    return std::any_of(items.cbegin(), items.cend(), [&](const TodayTask &item) {
        return item.belongsToProject(projectId, projectName);
    });
}

QHash<QString, QList<TodayTask>> tasksByProjectName(const QList<TodayTask> &tasks)
{
    QHash<QString, QList<TodayTask>> groups;
    // Texts that differ only in surrounding spaces, such as "Alpha" and " Alpha ", fall into one
    // group.
    for (const TodayTask &task : tasks)
        groups[task.project().trimmed()] << task;
    return groups;
}

QList<ProjectPerson> visibleProjectPeople(const QList<ProjectPerson> &people,
                                          const AccountProject &project)
{
    QList<ProjectPerson> visible;
    // Entries are tested one by one, so a person listed twice stays listed twice.
    for (const ProjectPerson &person : people) {
        if (!project.isPersonHidden(person))
            visible << person;
    }
    return visible;
}
