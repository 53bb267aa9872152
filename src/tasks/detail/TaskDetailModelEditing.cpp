#include "TaskDetailModel.h"

#include "TaskDetailModelHelpers.h"
#include "WebLinks.h"

#include <algorithm>

using namespace TaskDetailHelpers;

// Layout and closing.

void TaskDetailModel::prepareOnAppear()
{
    m_stage.syncStageIndex();
    fillMissingTitleDrafts();
    detectSplitWriters();
    m_dueDate.detectSplitTimes();
    TaskDetailState &s = m_state;
    if (!s.draftReady) {
        m_fields.takeOpeningValues();
        s.draftReady = true;
        s.savedDrafts = currentDrafts();
    }
    const bool firstAppearance = !m_appeared;
    m_appeared = true;
    emit changed();
    if (isEditStage())
        fetchChildPublishFields();
    if (firstAppearance)
        reloadInPublishContext();
}

void TaskDetailModel::requestClose()
{
    if (m_stage.isBusy())
        return;
    endEditing();
    if (hasUnsavedEdits()) {
        m_state.showsDiscardPrompt = true;
        emit changed();
        return;
    }
    emit changed();
    emit closeRequested();
}

void TaskDetailModel::endEditing()
{
    m_fields.clearFocus();
    m_dueDate.closePickers();
}

void TaskDetailModel::keepEditing()
{
    m_state.showsDiscardPrompt = false;
    emit changed();
}

void TaskDetailModel::discardEdits()
{
    m_state.showsDiscardPrompt = false;
    emit changed();
    emit closeRequested();
}

// The person picker.

ProjectPerson TaskDetailModel::currentPickedPerson() const
{
    const TaskDetailState &s = m_state;
    if (s.pickingChildId) {
        for (const TodayTask &child : s.localChildren) {
            if (child.id == *s.pickingChildId)
                return assigneePerson(child);
        }
        for (const TodayTask &child : liveChildren()) {
            if (child.id == *s.pickingChildId)
                return assigneePerson(child);
        }
        return {};
    }
    if (s.pickingSharedNext)
        return s.sharedNextPerson;
    if (s.pickingEditorIndex) {
        if (const std::optional<QString> id = childId(*s.pickingEditorIndex))
            return s.editById.value(*id);
        return {};
    }
    return m_fields.state().selectedAssignee;
}

bool TaskDetailModel::isPickedPerson(const ProjectPerson &person) const
{
    const ProjectPerson chosen = currentPickedPerson();
    if (person.id && chosen.id)
        return *person.id == *chosen.id;
    if (!person.name.isEmpty())
        return person.name == chosen.name;
    return false;
}

void TaskDetailModel::pickPerson(const ProjectPerson &person)
{
    TaskDetailState &s = m_state;
    const ProjectPerson chosen = currentPickedPerson();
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
        if (const std::optional<QString> id = childId(row)) {
            setChildNextPerson(person, *id, row);
            if (isShootStage()) {
                std::optional<TodayTask> child;
                if (const std::optional<int> at = rowOfChild(*id))
                    child = s.localChildren.at(*at);
                if (child && !m_dueDate.childDeadline(*child)) {
                    setPersonPopoverPresented(false);
                    m_dueDate.beginPickingChildDeadline(*child);
                    return;
                }
            }
        }
    } else if (s.pickingChildId) {
        if (const std::optional<int> row = rowOfChild(*s.pickingChildId))
            giveAssignee(s.localChildren[*row], person);
        detectSplitWriters();
        s.childHint.reset();
        m_fields.clearAssigneeHint();
        m_stage.setBlockingHint(false);
    } else {
        assignPersonToAllChildren(person);
        m_fields.clearAssigneeHint();
        m_stage.setBlockingHint(false);
    }
    setPersonPopoverPresented(false);
}

bool TaskDetailModel::personPopoverIsPresented(
    const std::function<bool(const TaskDetailState &)> &row) const
{
    return m_state.isAssigneePickerOpen && row(m_state);
}

void TaskDetailModel::setPersonPopoverPresented(bool presented)
{
    TaskDetailState &s = m_state;
    if (presented) {
        s.isAssigneePickerOpen = true;
    } else {
        s.isAssigneePickerOpen = false;
        s.pickingShooterIndex.reset();
        s.pickingChildId.reset();
        s.pickingEditorIndex.reset();
        s.pickingSharedNext = false;
    }
    emit changed();
}
