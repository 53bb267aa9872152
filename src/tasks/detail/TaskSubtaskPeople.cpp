/*
 * Records who works on the subtasks now and who takes them next, in one TaskPeopleState that holds
 * people by child id in editById and by row in scriptShooters. While the next station is unsplit
 * at Topic, Script or Shoot, a shared person with an id comes before a child's own entry. Setters
 * write a pick into these places and then check whether the children still agree on one person.
 * The child list belongs to the hub's subtasks, so changes to it have to be passed on here.
 */
#include "TaskSubtaskPeople.h"

#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"

#include <QSet>

#include <algorithm>

using namespace TaskDetailHelpers;

TaskSubtaskPeople::TaskSubtaskPeople(const TaskDetailContext &context)
    : m_context(context)
{ }

TaskDetailModel &TaskSubtaskPeople::hub() const
{
    return m_context.hub();
}

const QList<TodayTask> &TaskSubtaskPeople::children() const
{
    return m_context.hub().subtasks().state().localChildren;
}

std::optional<int> TaskSubtaskPeople::rowOf(const QString &id) const
{
    const QList<TodayTask> &list = children();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id() == id)
            return i;
    }
    return std::nullopt;
}

// Adds one shooter per child in list order, which makes an index in scriptShooters the child's
// row. A child with a blank assignee name still gets an entry, since skipping it would shift the
// rows after it.
void TaskSubtaskPeople::takeChildren(const QList<TodayTask> &list, const TodayTask &task)
{
    for (const TodayTask &child : list) {
        const QString name = child.assigneeName().trimmed();
        if (!name.isEmpty()) {
            ProjectPerson person = TaskDetailHelpers::assigneePerson(child);
            person.name = name;
            m_state.scriptShooters << person;
        } else {
            m_state.scriptShooters << TaskDetailHelpers::assigneeOrProducer(task);
        }
    }
    QSet<QString> ids;
    for (const TodayTask &child : list) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    m_state.splitWriters = ids.size() >= 2;
}

void TaskSubtaskPeople::resyncFromChildren(const QList<TodayTask> &list)
{
    m_state.scriptShooters.clear();
    QSet<QString> writers;
    for (const TodayTask &child : list) {
        m_state.scriptShooters << TaskDetailHelpers::assigneePerson(child);
        if (!firstAssigneeId(child).isEmpty())
            writers.insert(firstAssigneeId(child));
    }
    m_state.splitWriters = writers.size() >= 2;
}

// The new child's row is count - 1, so count must be at least 1. With count 3, a list of two
// shooters gets a third appended, while a list of three has index 2 overwritten.
void TaskSubtaskPeople::addChild(const QString &id, const std::optional<ProjectPerson> &nextPerson,
                                 int count)
{
    if (nextPerson)
        m_state.editById.insert(id, *nextPerson);
    if (hub().inStage({Stage::Script})) {
        const ProjectPerson person = nextPerson.value_or(ProjectPerson {});
        if (m_state.scriptShooters.size() < count)
            m_state.scriptShooters << person;
        else
            m_state.scriptShooters[count - 1] = person;
    }
}

// The shooters can be fewer than the children, hence the check on row. Removing by index moves the
// later shooters up together with their children.
void TaskSubtaskPeople::removeChild(const QString &id, int row)
{
    if (row < m_state.scriptShooters.size())
        m_state.scriptShooters.removeAt(row);
    m_state.editById.remove(id);
}

void TaskSubtaskPeople::moveChild(const QString &oldId, const QString &newId)
{
    if (m_state.editById.contains(oldId))
        m_state.editById.insert(newId, m_state.editById.take(oldId));
}

void TaskSubtaskPeople::copySharedNextPerson(const QString &childId)
{
    TaskPeopleState &s = m_state;
    if (hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot}) && !s.splitNextWriters
        && hasId(s.sharedNextPerson)) {
        s.editById.insert(childId, s.sharedNextPerson);
        if (hub().inStage({Stage::Script})) {
            // The shooter is written by index, so the list has to reach the child's row first. A
            // child missing from the local list gets just its editById entry.
            if (const std::optional<int> at = rowOf(childId)) {
                growTo(s.scriptShooters, *at, s.sharedNextPerson);
                s.scriptShooters[*at] = s.sharedNextPerson;
            }
        }
    }
}

// An unsplit station has one answer for its children, so the shared person hides a child's own
// entry. An empty person comes back when nobody with an id is found.
ProjectPerson TaskSubtaskPeople::childNextPerson(const TodayTask &child) const
{
    if (hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot}) && !m_state.splitNextWriters
        && hasId(m_state.sharedNextPerson))
        return m_state.sharedNextPerson;
    const auto it = m_state.editById.constFind(child.id());
    if (it != m_state.editById.cend() && hasId(*it))
        return *it;
    return {};
}

// Can raise the flag but not lower it, so a split that was switched on by hand survives when the
// children share one assignee.
void TaskSubtaskPeople::detectSplitWriters()
{
    QSet<QString> ids;
    for (const TodayTask &child : std::as_const(children())) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    if (ids.size() >= 2)
        m_state.splitWriters = true;
}

std::optional<QString> TaskSubtaskPeople::childNextPersonId(const TodayTask &child) const
{
    if (hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot}) && !m_state.splitNextWriters) {
        const QString shared = m_state.sharedNextPerson.id.value_or(QString()).trimmed();
        if (!shared.isEmpty())
            return shared;
    }
    const auto it = m_state.editById.constFind(child.id());
    if (it != m_state.editById.cend()) {
        const QString id = it->id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

// Ignores the shared person, because syncSplitNextWriters derives the shared person from this
// result. A name without an id is enough here, unlike in childNextPerson.
std::optional<ProjectPerson> TaskSubtaskPeople::plannedNextPerson(const TodayTask &child) const
{
    const auto qualifies = [](const ProjectPerson &person) {
        return hasId(person) || !person.name.trimmed().isEmpty();
    };
    const auto it = m_state.editById.constFind(child.id());
    if (it != m_state.editById.cend() && qualifies(*it))
        return *it;
    if (hub().inStage({Stage::Script})) {
        const int position = rowOf(child.id()).value_or(0);
        if (position < m_state.scriptShooters.size()
            && qualifies(m_state.scriptShooters.at(position)))
            return m_state.scriptShooters.at(position);
    }
    return std::nullopt;
}

// Tells people apart by id, then avatar, then name. The prefixes keep an avatar and a name with
// the same text apart; two people without ids, both named Lin but with different avatars, give two
// keys.
std::optional<QString> TaskSubtaskPeople::nextPersonKey(const TodayTask &child) const
{
    const std::optional<ProjectPerson> person = plannedNextPerson(child);
    if (!person)
        return std::nullopt;
    const QString id = person->id.value_or(QString()).trimmed();
    if (!id.isEmpty())
        return id;
    const QString avatar = person->avatarUrl.value_or(QString()).trimmed();
    if (!avatar.isEmpty())
        return QStringLiteral("avatar:") + avatar;
    const QString name = person->name.trimmed();
    if (!name.isEmpty())
        return QStringLiteral("name:") + name;
    return std::nullopt;
}

void TaskSubtaskPeople::assignPersonToAllChildren(const ProjectPerson &person)
{
    if (!hasId(person))
        return;
    hub().subtasks().assignPerson(person, std::nullopt);
    hub().fields().setSelectedAssignee(person);
}

// Writes the person to the children's entries and the Script shooters as well, so that no lookup
// answers with an earlier choice.
void TaskSubtaskPeople::setSharedNextPerson(const ProjectPerson &person)
{
    TaskPeopleState &s = m_state;
    s.sharedNextPerson = person;
    for (const TodayTask &child : std::as_const(children()))
        s.editById.insert(child.id(), person);
    if (hub().inStage({Stage::Script})) {
        s.scriptShooters.clear();
        for (int i = 0; i < std::max(1, int(children().size())); ++i)
            s.scriptShooters << person;
    }
    syncSplitNextWriters();
}

// While Topic, Script or Shoot is unsplit, a pick for one child counts for all and overwrites the
// others through setSharedNextPerson. A negative row leaves the shooters alone.
void TaskSubtaskPeople::setChildNextPerson(const ProjectPerson &person, const QString &childId,
                                           int row)
{
    TaskPeopleState &s = m_state;
    s.editById.insert(childId, person);
    if (hub().inStage({Stage::Script}) && row >= 0) {
        growTo(s.scriptShooters, row, ProjectPerson {});
        s.scriptShooters[row] = person;
    }
    if (hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot}) && !s.splitNextWriters) {
        setSharedNextPerson(person);
        return;
    }
    // At Topic, Script and Shoot the split is already on when this point is reached. The count
    // matters at the other stages, where two advancing children with different people switch it
    // on.
    QSet<QString> ids;
    for (const TodayTask &child : hub().subtasks().childrenToAdvance()) {
        if (const std::optional<QString> id = childNextPersonId(child))
            ids.insert(*id);
    }
    if (ids.size() >= 2)
        s.splitNextWriters = true;
}

// Two different keys among the advancing children turn the split on and leave the shared person as
// it was. Otherwise an unsplit station takes its shared person from the first advancing child. The
// split is not turned off here.
void TaskSubtaskPeople::syncSplitNextWriters()
{
    const QList<TodayTask> advancing = hub().subtasks().childrenToAdvance();
    QSet<QString> keys;
    for (const TodayTask &child : advancing) {
        if (const std::optional<QString> key = nextPersonKey(child))
            keys.insert(*key);
    }
    if (keys.size() >= 2) {
        m_state.splitNextWriters = true;
        return;
    }
    if (!m_state.splitNextWriters && !advancing.isEmpty()) {
        if (const std::optional<ProjectPerson> person = plannedNextPerson(advancing.first()))
            m_state.sharedNextPerson = *person;
    }
}

// Splitting wipes the next people so that they are picked anew, and joining brings them back to
// one. Listeners are notified last, once flag, people and hint agree.
void TaskSubtaskPeople::toggleSplitNextWriters()
{
    m_state.splitNextWriters = !m_state.splitNextWriters;
    if (m_state.splitNextWriters)
        clearNextStationPeople();
    else
        unifyNextStation();
    hub().stageActions().clearAdvanceHint();
    m_context.notify();
}

// The shooters are blanked too, because plannedNextPerson falls back on them at Script and would
// bring the old person back. Two shooters and three children leave three empty shooters.
void TaskSubtaskPeople::clearNextStationPeople()
{
    TaskPeopleState &s = m_state;
    s.sharedNextPerson = {};
    for (const TodayTask &child : hub().subtasks().childrenToAdvance())
        s.editById.insert(child.id(), ProjectPerson {});
    if (hub().inStage({Stage::Script})) {
        const int count = std::max({int(s.scriptShooters.size()), int(children().size()), 1});
        s.scriptShooters = QList<ProjectPerson>(count);
    }
}

// The first candidate whose id is not blank wins, with the shared person ahead of the advancing
// children. If the shared person is empty and the children hold nobody, u7 and u9, then u7 goes to
// the whole list. If nobody qualifies, the children's entries stay.
void TaskSubtaskPeople::unifyNextStation()
{
    TaskPeopleState &s = m_state;
    const QList<TodayTask> advancing = hub().subtasks().childrenToAdvance();
    QList<ProjectPerson> candidates {s.sharedNextPerson};
    for (const TodayTask &child : advancing) {
        if (s.editById.contains(child.id()))
            candidates << s.editById.value(child.id());
    }
    std::optional<ProjectPerson> found;
    for (const ProjectPerson &candidate : std::as_const(candidates)) {
        if (hasTrimmedId(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found) {
        s.sharedNextPerson = *found;
        for (const TodayTask &child : std::as_const(children()))
            s.editById.insert(child.id(), *found);
        if (hub().inStage({Stage::Script})) {
            const int count = std::max(int(s.scriptShooters.size()), int(children().size()));
            s.scriptShooters = QList<ProjectPerson>(count, *found);
        }
    } else {
        s.sharedNextPerson = {};
    }
    hub().dueDate().unifyNextDues(advancing);
}

std::optional<ProjectPerson>
TaskSubtaskPeople::defaultChildNextPerson(const std::optional<TodayTask> &templ) const
{
    if (hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot}) && !m_state.splitNextWriters
        && hasId(m_state.sharedNextPerson))
        return m_state.sharedNextPerson;
    if (templ && m_state.editById.contains(templ->id())
        && hasId(m_state.editById.value(templ->id())))
        return m_state.editById.value(templ->id());
    if (!m_state.scriptShooters.isEmpty() && hasId(m_state.scriptShooters.first()))
        return m_state.scriptShooters.first();
    return std::nullopt;
}

void TaskSubtaskPeople::toggleSplitWriters()
{
    m_state.splitWriters = !m_state.splitWriters;
    if (!m_state.splitWriters)
        unifyChildAssignees();
    m_context.notify();
}

// The first child with an assignee decides for the rest; the selected assignee stands in when no
// child has one.
void TaskSubtaskPeople::unifyChildAssignees()
{
    ProjectPerson person = hub().fields().state().selectedAssignee;
    for (const TodayTask &child : std::as_const(children())) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty()) {
            person = TaskDetailHelpers::assigneePerson(child);
            person.id = id;
            break;
        }
    }
    if (hasId(person))
        assignPersonToAllChildren(person);
}

void TaskSubtaskPeople::resizeScriptLists(int count)
{
    TaskPeopleState &s = m_state;
    const ProjectPerson fill = hub().inStage({Stage::Topic, Stage::Script, Stage::Shoot})
            && !s.splitNextWriters && hasId(s.sharedNextPerson)
        ? s.sharedNextPerson
        : ProjectPerson {};
    while (s.scriptShooters.size() < count)
        s.scriptShooters << fill;
    // Drops from the end: five shooters and a count of 3 lose the last two. The floor of 0 ends
    // the loop on an empty list when count is negative.
    while (s.scriptShooters.size() > std::max(count, 0))
        s.scriptShooters.removeLast();
    hub().fields().resizeScriptTitles(count);
}
