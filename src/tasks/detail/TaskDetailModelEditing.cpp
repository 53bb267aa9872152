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
        s.savedRemark = s.draftContent.trimmed();
        s.savedScriptValues.clear();
        for (const QString &entry : std::as_const(s.draftScripts))
            s.savedScriptValues << entry.trimmed();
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
    TaskDetailState &s = m_state;
    s.isContentFocused = false;
    s.isScriptFocused = false;
    s.focusedScriptLink.reset();
    s.focusedScriptTitle.reset();
    s.focusedChildTitle.reset();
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

void TaskDetailModel::setFocusedScriptLink(std::optional<int> index)
{
    if (m_state.focusedScriptLink == index)
        return;
    m_state.focusedScriptLink = index;
    m_state.isScriptFocused = index.has_value();
    // One text field holds the focus at a time.
    if (index)
        m_state.focusedChildTitle.reset();
    emit changed();
}

void TaskDetailModel::setFocusedChildTitle(const std::optional<QString> &childId)
{
    if (m_state.focusedChildTitle == childId)
        return;
    m_state.focusedChildTitle = childId;
    if (childId) {
        m_state.focusedScriptLink.reset();
        m_state.isScriptFocused = false;
    }
    emit changed();
}

void TaskDetailModel::clearScriptHintsWhenLinked()
{
    if (hasValidScriptLink()) {
        m_stage.setBlockingHint(false);
        m_state.scriptHint.reset();
    }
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
    return s.selectedAssignee;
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
        s.assigneeHint.reset();
        m_stage.setBlockingHint(false);
    } else {
        assignPersonToAllChildren(person);
        s.assigneeHint.reset();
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

// Texts and links.

void TaskDetailModel::setRemarkText(const QString &text)
{
    static const auto breaks = [](const QString &value) {
        qsizetype count = 0;
        for (const QChar c : value) {
            const char16_t u = c.unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
                ++count;
        }
        return count;
    };
    TaskDetailState &s = m_state;
    if (breaks(text) == breaks(s.draftContent) + 1 && text.size() == s.draftContent.size() + 1) {
        // A typed Return ends the editing and stores no line break.
        QString result = text;
        for (qsizetype i = result.size() - 1; i >= 0; --i) {
            const char16_t u = result.at(i).unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) {
                result.remove(i, 1);
                break;
            }
        }
        s.draftContent = result;
        s.isContentFocused = false;
    } else {
        s.draftContent = text;
    }
    emit changed();
}

QString TaskDetailModel::captionText(int row) const
{
    return m_state.publishCaptions.value(row);
}

void TaskDetailModel::setCaptionText(int row, const QString &text)
{
    if (row < 0)
        return;
    growTo(m_state.publishCaptions, row, QString());
    m_state.publishCaptions[row] = text;
    emit changed();
}

QString TaskDetailModel::publishLinkText(int row) const
{
    return m_state.publishLinks.value(row);
}

void TaskDetailModel::setPublishLinkText(int row, const QString &text)
{
    if (row < 0)
        return;
    QString value = text;
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    growTo(m_state.publishLinks, row, QString());
    m_state.publishLinks[row] = value;
    emit changed();
}

void TaskDetailModel::filterPublishLink(int row)
{
    if (row < 0 || row >= m_state.publishLinks.size())
        return;
    if (const std::optional<QString> link = firstWebLink(m_state.publishLinks.at(row))) {
        m_state.publishLinks[row] = *link;
        emit changed();
    }
}

std::optional<QString> TaskDetailModel::openableLink(const QString &text)
{
    return normalizedWebLink(text.trimmed());
}
