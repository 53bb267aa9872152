#pragma once

#include "ProjectPerson.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TaskDetailContext;
class TaskDetailModel;

struct TaskPeopleState
{
    bool isAssigneePickerOpen = false;
    std::optional<int> pickingShooterIndex;
    std::optional<QString> pickingChildId;
    std::optional<int> pickingEditorIndex;
    bool pickingSharedNext = false;
    QList<ProjectPerson> scriptShooters;
    QHash<QString, ProjectPerson> editById;
    bool splitWriters = false;
    bool splitNextWriters = false;
    ProjectPerson sharedNextPerson;
};

// The people of the subtasks: who works on each item, who takes it at the next station, the
// choice of one person for all or one each, and the one person picker that sets any of them.
class TaskSubtaskPeople
{
public:
    explicit TaskSubtaskPeople(const TaskDetailContext &context);

    const TaskPeopleState &state() const { return m_state; }
    ProjectPerson childNextPerson(const TodayTask &child) const;
    std::optional<QString> childNextPersonId(const TodayTask &child) const;
    std::optional<ProjectPerson>
    defaultChildNextPerson(const std::optional<TodayTask> &templ) const;
    void detectSplitWriters();
    void toggleSplitWriters();
    void toggleSplitNextWriters();
    void setChildNextPerson(const ProjectPerson &person, const QString &childId, int row);
    void resizeScriptLists(int count);

    // The one person picker; the target is set by `target` after the earlier targets are reset.
    void openPersonPicker(const std::function<void(TaskPeopleState &)> &target);
    ProjectPerson currentPickedPerson() const;
    bool isPickedPerson(const ProjectPerson &person) const;
    void pickPerson(const ProjectPerson &person);
    bool personPopoverIsPresented(const std::function<bool(const TaskPeopleState &)> &row) const;
    void setPersonPopoverPresented(bool presented);

    // The people follow the subtask list.
    void takeChildren(const QList<TodayTask> &children, const TodayTask &task);
    void resyncFromChildren(const QList<TodayTask> &children);
    void addChild(const QString &id, const std::optional<ProjectPerson> &nextPerson, int count);
    void removeChild(const QString &id, int row);
    void moveChild(const QString &oldId, const QString &newId);
    // A child marked done takes the next station's shared person.
    void copySharedNextPerson(const QString &childId);

private:
    friend class TaskDetailTestAccess;

    TaskDetailModel &hub() const;
    const QList<TodayTask> &children() const;
    std::optional<int> rowOf(const QString &id) const;
    std::optional<ProjectPerson> plannedNextPerson(const TodayTask &child) const;
    std::optional<QString> nextPersonKey(const TodayTask &child) const;
    void assignPersonToAllChildren(const ProjectPerson &person);
    void setSharedNextPerson(const ProjectPerson &person);
    void syncSplitNextWriters();
    void clearNextStationPeople();
    void unifyNextStation();
    void unifyChildAssignees();

    const TaskDetailContext &m_context;
    TaskPeopleState m_state;
};
