/*
 * Serves several pickers with one open flag and a set of target fields in TaskPeopleState. Opening
 * resets the targets and lets the caller set one, a pick is routed by the target found, and
 * closing clears them again. With no target set, the pick is for the task's assignee and goes to
 * the children together.
 */
#include "TaskSubtaskPeople.h"

#include "TaskDetailContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailModelHelpers.h"

using namespace TaskDetailHelpers;

// The one person picker: what it targets, who is picked there and what a pick changes.

void TaskSubtaskPeople::openPersonPicker(const std::function<void(TaskPeopleState &)> &target)
{
    TaskPeopleState &s = m_state;
    if (hub().isEditingFrozen())
        return;
    hub().fields().clearFocus();
    // The old targets go before the new one is set, so that two are not left side by side. A
    // target function should set just one, because currentPickedPerson and pickPerson test the
    // fields in different orders.
    s.pickingShooterIndex.reset();
    s.pickingChildId.reset();
    s.pickingEditorIndex.reset();
    s.pickingSharedNext = false;
    if (target)
        target(s);
    s.isAssigneePickerOpen = true;
    m_context.notify();
}

// The person picker.

ProjectPerson TaskSubtaskPeople::currentPickedPerson() const
{
    const TaskPeopleState &s = m_state;
    if (s.pickingChildId) {
        for (const TodayTask &child : children()) {
            if (child.id() == *s.pickingChildId)
                return TaskDetailHelpers::assigneePerson(child);
        }
        for (const TodayTask &child : hub().liveChildren()) {
            if (child.id() == *s.pickingChildId)
                return TaskDetailHelpers::assigneePerson(child);
        }
        return {};
    }
    if (s.pickingSharedNext)
        return s.sharedNextPerson;
    if (s.pickingEditorIndex) {
        if (const std::optional<QString> id = hub().subtasks().childId(*s.pickingEditorIndex))
            return s.editById.value(*id);
        return {};
    }
    return hub().fields().state().selectedAssignee;
}

bool TaskSubtaskPeople::isPickedPerson(const ProjectPerson &person) const
{
    const ProjectPerson chosen = currentPickedPerson();
    // Ids decide when both sides have one. Otherwise the names are compared, so a person without
    // an id still matches a chosen one of the same name.
    if (person.id && chosen.id)
        return *person.id == *chosen.id;
    if (!person.name.isEmpty())
        return person.name == chosen.name;
    return false;
}

void TaskSubtaskPeople::pickPerson(const ProjectPerson &person)
{
    TaskPeopleState &s = m_state;
    const ProjectPerson chosen = currentPickedPerson();
    // Picking the current person again just closes the picker. If the chosen one has no id, a
    // match by name is not enough and the pick goes on, so the id gets recorded.
    if (isPickedPerson(person) && hasId(chosen)) {
        setPersonPopoverPresented(false);
        return;
    }
    if (!hasId(person))
        return;
    if (s.pickingSharedNext) {
        setSharedNextPerson(person);
    } else if (s.pickingEditorIndex) {
        const int row = *s.pickingEditorIndex;
        if (const std::optional<QString> id = hub().subtasks().childId(row)) {
            setChildNextPerson(person, *id, row);
            if (hub().inStage({Stage::Shoot})) {
                std::optional<TodayTask> child;
                if (const std::optional<int> at = rowOf(*id))
                    child = children().at(*at);
                // At Shoot, a child without a deadline leads straight on to the deadline picker,
                // after the person popover has closed.
                if (child && !hub().dueDate().childDeadline(*child)) {
                    setPersonPopoverPresented(false);
                    hub().dueDate().beginPickingChildDeadline(*child);
                    return;
                }
            }
        }
    } else if (s.pickingChildId) {
        if (const std::optional<int> row = rowOf(*s.pickingChildId))
            hub().subtasks().assignPerson(person, *row);
        detectSplitWriters();
        hub().subtasks().setChildHint(std::nullopt);
        hub().fields().clearAssigneeHint();
        hub().stageActions().setBlockingHint(false);
    } else {
        assignPersonToAllChildren(person);
        hub().fields().clearAssigneeHint();
        hub().stageActions().setBlockingHint(false);
    }
    setPersonPopoverPresented(false);
}

bool TaskSubtaskPeople::personPopoverIsPresented(
    const std::function<bool(const TaskPeopleState &)> &row) const
{
    // The flag is shared by the popovers, so the predicate has to tell whether the target is its
    // own row. It is called only while the picker is open and must not be empty.
    return m_state.isAssigneePickerOpen && row(m_state);
}

void TaskSubtaskPeople::setPersonPopoverPresented(bool presented)
{
    TaskPeopleState &s = m_state;
    if (presented) {
        s.isAssigneePickerOpen = true;
    } else {
        s.isAssigneePickerOpen = false;
        s.pickingShooterIndex.reset();
        s.pickingChildId.reset();
        s.pickingEditorIndex.reset();
        s.pickingSharedNext = false;
    }
    m_context.notify();
}
