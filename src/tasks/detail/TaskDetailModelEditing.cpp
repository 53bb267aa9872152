/*
 * Runs the overlay's appearing and closing: appearing prepares the drafts and starts the loads,
 * and a close request either goes out as closeRequested or stops at the discard prompt, which
 * keepEditing or discardEdits answers.
 */
#include "TaskDetailModel.h"

#include "TaskDetailModelHelpers.h"
#include "WebLinks.h"

#include <algorithm>

using namespace TaskDetailHelpers;

// Layout and closing.

void TaskDetailModel::prepareOnAppear()
{
    m_stage.syncStageIndex();
    m_subtasks.fillMissingTitleDrafts();
    m_people.detectSplitWriters();
    m_dueDate.detectSplitTimes();
    TaskDetailState &s = m_state;
    // Taken once only, so appearing again does not replace what the user has typed since.
    if (!s.draftReady) {
        m_fields.takeOpeningValues();
        s.draftReady = true;
        m_subtasks.takeSavedDrafts();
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
    // A busy stage action holds the overlay open, without showing the prompt.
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
