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

std::optional<QString> TaskDetailModel::childNextPersonId(const TodayTask &child) const
{
    if (inTopicScriptOrShoot() && !m_state.splitNextWriters) {
        const QString shared = m_state.sharedNextPerson.id.value_or(QString()).trimmed();
        if (!shared.isEmpty())
            return shared;
    }
    const auto it = m_state.editById.constFind(child.id);
    if (it != m_state.editById.cend()) {
        const QString id = it->id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

std::optional<ProjectPerson> TaskDetailModel::plannedNextPerson(const TodayTask &child) const
{
    const auto qualifies = [](const ProjectPerson &person) {
        return hasId(person) || !person.name.trimmed().isEmpty();
    };
    const auto it = m_state.editById.constFind(child.id);
    if (it != m_state.editById.cend() && qualifies(*it))
        return *it;
    if (isScriptStage()) {
        const int position = rowOfChild(child.id).value_or(0);
        if (position < m_state.scriptShooters.size()
            && qualifies(m_state.scriptShooters.at(position)))
            return m_state.scriptShooters.at(position);
    }
    return std::nullopt;
}

std::optional<QString> TaskDetailModel::nextPersonKey(const TodayTask &child) const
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

void TaskDetailModel::assignPersonToAllChildren(const ProjectPerson &person)
{
    if (!hasId(person))
        return;
    for (TodayTask &child : m_state.localChildren)
        giveAssignee(child, person);
    m_fields.setSelectedAssignee(person);
}

void TaskDetailModel::setSharedNextPerson(const ProjectPerson &person)
{
    TaskDetailState &s = m_state;
    s.sharedNextPerson = person;
    for (const TodayTask &child : std::as_const(s.localChildren))
        s.editById.insert(child.id, person);
    if (isScriptStage()) {
        s.scriptShooters.clear();
        for (int i = 0; i < std::max(1, int(s.localChildren.size())); ++i)
            s.scriptShooters << person;
    }
    syncSplitNextWriters();
}

void TaskDetailModel::setChildNextPerson(const ProjectPerson &person, const QString &childId,
                                         int row)
{
    TaskDetailState &s = m_state;
    s.editById.insert(childId, person);
    if (isScriptStage() && row >= 0) {
        growTo(s.scriptShooters, row, ProjectPerson {});
        s.scriptShooters[row] = person;
    }
    if (inTopicScriptOrShoot() && !s.splitNextWriters) {
        setSharedNextPerson(person);
        return;
    }
    QSet<QString> ids;
    for (const TodayTask &child : childrenToAdvance()) {
        if (const std::optional<QString> id = childNextPersonId(child))
            ids.insert(*id);
    }
    if (ids.size() >= 2)
        s.splitNextWriters = true;
}

void TaskDetailModel::syncSplitNextWriters()
{
    const QList<TodayTask> advancing = childrenToAdvance();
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

void TaskDetailModel::toggleSplitNextWriters()
{
    m_state.splitNextWriters = !m_state.splitNextWriters;
    if (m_state.splitNextWriters)
        clearNextStationPeople();
    else
        unifyNextStation();
    m_stage.clearAdvanceHint();
    emit changed();
}

void TaskDetailModel::clearNextStationPeople()
{
    TaskDetailState &s = m_state;
    s.sharedNextPerson = {};
    for (const TodayTask &child : childrenToAdvance())
        s.editById.insert(child.id, ProjectPerson {});
    if (isScriptStage()) {
        const int count = std::max({int(s.scriptShooters.size()), int(s.localChildren.size()), 1});
        s.scriptShooters = QList<ProjectPerson>(count);
    }
}

void TaskDetailModel::unifyNextStation()
{
    TaskDetailState &s = m_state;
    const QList<TodayTask> advancing = childrenToAdvance();
    QList<ProjectPerson> candidates {s.sharedNextPerson};
    for (const TodayTask &child : advancing) {
        if (s.editById.contains(child.id))
            candidates << s.editById.value(child.id);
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
        for (const TodayTask &child : std::as_const(s.localChildren))
            s.editById.insert(child.id, *found);
        if (isScriptStage()) {
            const int count = std::max(int(s.scriptShooters.size()), int(s.localChildren.size()));
            s.scriptShooters = QList<ProjectPerson>(count, *found);
        }
    } else {
        s.sharedNextPerson = {};
    }
    m_dueDate.unifyNextDues(advancing);
}

void TaskDetailModel::openPersonPicker(const std::function<void(TaskDetailState &)> &target)
{
    TaskDetailState &s = m_state;
    if (isEditingFrozen())
        return;
    m_fields.clearFocus();
    s.pickingShooterIndex.reset();
    s.pickingChildId.reset();
    s.pickingEditorIndex.reset();
    s.pickingSharedNext = false;
    if (target)
        target(s);
    s.isAssigneePickerOpen = true;
    emit changed();
}

QString TaskDetailModel::childTitleText(const TodayTask &child) const
{
    return m_state.childTitleDrafts.value(child.id, child.note);
}

void TaskDetailModel::setChildTitleText(const QString &text, const TodayTask &child)
{
    QString result = text;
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
    const auto it = m_state.childTitleDrafts.constFind(child.id);
    return it != m_state.childTitleDrafts.cend() ? it->trimmed() : child.note.trimmed();
}

std::optional<QString> TaskDetailModel::childId(int index) const
{
    if (index >= 0 && index < m_state.localChildren.size())
        return m_state.localChildren.at(index).id;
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
    for (const TodayTask &child : m_state.localChildren) {
        if (!firstAssigneeId(child).isEmpty())
            return assigneePerson(child);
    }
    const TodayTask live = liveTask();
    if (!firstAssigneeId(live).isEmpty())
        return assigneePerson(live);
    return assigneeOrProducer(live);
}

std::optional<ProjectPerson>
TaskDetailModel::defaultChildNextPerson(const std::optional<TodayTask> &templ) const
{
    if (inTopicScriptOrShoot() && !m_state.splitNextWriters && hasId(m_state.sharedNextPerson))
        return m_state.sharedNextPerson;
    if (templ && m_state.editById.contains(templ->id) && hasId(m_state.editById.value(templ->id)))
        return m_state.editById.value(templ->id);
    if (!m_state.scriptShooters.isEmpty() && hasId(m_state.scriptShooters.first()))
        return m_state.scriptShooters.first();
    return std::nullopt;
}
