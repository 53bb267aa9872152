/*
 * Decides which subtasks can move on from the current stage and resolves the title, id and
 * assignee used for a row. A title is the draft under the child's id, with the child's note behind
 * it, and an edit updates both that draft and the script title of the same row.
 */
#include "TaskDetailModel.h"

#include "Clock.h"
#include "DateTexts.h"
#include "Localizer.h"
#include "TaskDetailModelHelpers.h"

#include <QLocale>

using namespace TaskDetailHelpers;

// Split planning.

QList<TodayTask> TaskDetailModel::childrenToAdvance() const
{
    // Each stage has its own condition: a topic needs a title and a shoot a deadline besides being
    // done, while script and edit take the completed children as they are. In any other stage the
    // list stays empty.
    QList<TodayTask> result;
    if (isTopicStage()) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && !childTitle(child).isEmpty())
                result << child;
        }
    } else if (isScriptStage()) {
        result = completedChildren();
    } else if (isShootStage()) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && m_dueDate.childDeadline(child))
                result << child;
        }
    } else if (isEditStage()) {
        result = completedChildren();
    }
    return result;
}

QString TaskDetailModel::childTitleText(const TodayTask &child) const
{
    return m_state.childTitleDrafts.value(child.id, child.note);
}

void TaskDetailModel::setChildTitleText(const QString &text, const TodayTask &child)
{
    QString result = text;
    // Line breaks are removed, not turned into spaces, so pasted text of two lines "a" and "b"
    // becomes "ab".
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    m_state.childTitleDrafts.insert(child.id, result);
    if (const std::optional<int> row = rowOfChild(child.id)) {
        m_fields.setScriptTitle(*row, result);
    }
    emit changed();
}

QString TaskDetailModel::childTitle(const TodayTask &child) const
{
    // A draft hides the note even when it is blank, so clearing a title makes it empty here and
    // keeps a topic child from advancing.
    const auto it = m_state.childTitleDrafts.constFind(child.id);
    return it != m_state.childTitleDrafts.cend() ? it->trimmed() : child.note.trimmed();
}

std::optional<QString> TaskDetailModel::childId(int index) const
{
    if (index >= 0 && index < m_state.localChildren.size())
        return m_state.localChildren.at(index).id;
    // A task without live children stands as its own single item, so only index 0 resolves to it.
    if (index == 0 && liveChildren().isEmpty())
        return m_state.task.serverId();
    return std::nullopt;
}

QString TaskDetailModel::publicationItemTaskId(const TodayTask &task)
{
    const QString id = task.serverId().trimmed();
    return id.isEmpty() ? task.id : id;
}

ProjectPerson TaskDetailModel::defaultChildAssignee() const
{
    // The first row that has an assignee id decides, then the live task. The last fallback may
    // return a person without an id, so callers must check for one.
    for (const TodayTask &child : m_state.localChildren) {
        if (!firstAssigneeId(child).isEmpty())
            return assigneePerson(child);
    }
    const TodayTask live = liveTask();
    if (!firstAssigneeId(live).isEmpty())
        return assigneePerson(live);
    return assigneeOrProducer(live);
}
