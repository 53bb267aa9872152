#pragma once

#include "CreateTaskForm.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class SessionStore;
struct AccountProject;

// The new-task sheet without its widgets: the form, the store's choices and people, and the
// creation. Each filled row becomes one task of one create request; split people and times
// then go out as follow-up writes. The sheet remembers per row the task made for it and the
// follow-up writes already done, so pressing "添加" after a partial failure creates nothing
// twice and sends only what is still owed.
class CreateTaskModel : public QObject
{
    Q_OBJECT
public:
    // The weekday the sheet was opened for; kept and not used.
    CreateTaskModel(SessionStore *store, const Clock &clock, int weekdayIndex,
                    QObject *parent = nullptr);

    CreateTaskForm &form() { return m_form; }
    const CreateTaskForm &form() const { return m_form; }
    const Clock &clock() const { return m_clock; }
    int weekdayIndex() const { return m_weekdayIndex; }

    // The store's project choices, the signed-in member as a person, and the people to pick.
    QList<AccountProject> projectChoices() const;
    std::optional<ProjectPerson> ownPerson() const;
    QList<ProjectPerson> pickablePeople() const;

    std::optional<QString> validationMessage() const;
    std::optional<QString> hintText() const;
    bool isWorking() const { return m_isWorking; }
    bool didCreate() const { return m_didCreate; }

    // Runs a change of the form and tells the views once.
    template<typename Change> void edit(Change change)
    {
        change(m_form);
        emit changed();
    }

    // The "添加" button: the hint when the form is incomplete, else the creation.
    void submit();
    // The creation itself; ends when all is sent or the first failure.
    QCoro::Task<void> create();

    // The task created for a row, by its server id; none before.
    std::optional<QString> createdTaskId(const QUuid &row) const;

signals:
    void changed();
    // The store's people for the pickers changed (the directory arrives with the first
    // collaboration poll, which may come after the sheet opened).
    void peopleChanged();
    // The creation succeeded: the host closes the sheet.
    void closeRequested();

private:
    struct RowProgress
    {
        QString taskId;
        QString createdAssigneeId;
        std::optional<QString> assignedId;
        std::optional<QDateTime> writtenDue;
    };
    void fail(const std::optional<QString> &message);

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    int m_weekdayIndex;
    QList<ProjectPerson> m_people; // as the pickers last saw them
    CreateTaskForm m_form;
    bool m_isWorking = false;
    bool m_didCreate = false;
    QHash<QUuid, RowProgress> m_progress;
};
