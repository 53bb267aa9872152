#pragma once

#include "CreateAccountOption.h"
#include "CreateSubtask.h"
#include "CreateTaskKind.h"
#include "ProjectPerson.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

class QLocale;
struct AccountProject;

// The whole state of the new-task sheet and its rules: the kind, the project with its option
// list and labels, the person and the deadline, the rows with their split people and times,
// and the check that says whether the form may be sent. No widget and no store: the caller
// hands in the project choices, the signed-in person and the time.
class CreateTaskForm
{
public:
    static constexpr int maxQuantity = 20;

    explicit CreateTaskForm(const QDateTime &now);

    std::optional<CreateTaskKind> selectedKind = CreateTaskKind::Topic;
    std::optional<CreateAccountOption> selectedAccount;
    std::optional<ProjectPerson> selectedAssignee;
    QDateTime deadline;
    bool hasDeadline = false;
    bool splitWriters = false;
    bool splitTimes = false;
    std::optional<QUuid> pickingChildAssignee;
    std::optional<QUuid> pickingChildDeadline;
    QList<CreateSubtask> subtasks {CreateSubtask {}};
    QString draftRemark;
    QString draftScript;
    bool isAccountPickerOpen = false;
    bool isAssigneePickerOpen = false;
    bool isDeadlinePickerOpen = false;
    bool showsBlockingHint = false;
    std::optional<QString> writeHint;

    // "选题" when no kind is chosen.
    QString kindWord() const;
    void selectKind(CreateTaskKind kind);

    // The choices without ended projects, by name in file-browser order (equal names keep
    // their order).
    static QList<CreateAccountOption> selectableAccounts(const QList<AccountProject> &choices);
    // A name that occurs more than once is numbered from 1 in option order ("甲 1", "甲 2").
    static QList<QPair<QString, CreateAccountOption>>
    labelledAccountChoices(const QList<CreateAccountOption> &options);
    QString selectedAccountLabel(const QList<AccountProject> &choices) const;
    // An unknown label changes nothing; the menu closes either way.
    void pickAccount(const QString &label, const QList<AccountProject> &choices,
                     const std::optional<ProjectPerson> &ownPerson);
    // Keeps a chosen person; else the member, else the project's producer.
    void selectAccount(const CreateAccountOption &option,
                       const std::optional<ProjectPerson> &ownPerson);

    void applyDefaultAssignee(const std::optional<ProjectPerson> &ownPerson);
    bool isAssigneeSelected(const ProjectPerson &person) const;
    // The shared person, given to every row as well.
    void applyAssignee(const ProjectPerson &person);
    void pickAssignee(const ProjectPerson &person);

    void openDeadlinePicker(const QDateTime &now);
    // Closing the popover marks the deadline as set, moved or not.
    void deadlinePickerChanged(bool open);

    // "%@%@（%lld条）": month and day of the deadline, the kind word, the filled rows (at least 1).
    QString headline(const QLocale &locale) const;

    QList<CreateSubtask> filledSubtasks() const;
    QStringList filledSubtaskTitles() const;
    bool canAddSubtask() const { return subtasks.size() < maxQuantity; }
    void addSubtask();
    // The last row stays.
    void removeSubtask(qsizetype index);
    CreateSubtask *subtask(const QUuid &id);

    // An empty row gets the time at once; the shared deadline follows the row's.
    void openSubtaskDeadlinePicker(const QUuid &id, const QDateTime &now);
    void setSubtaskDue(const QUuid &id, const QDateTime &due);
    void pickSubtaskAssignee(const QUuid &id, const ProjectPerson &person);
    bool isSubtaskAssigneeSelected(const CreateSubtask &row, const ProjectPerson &person) const;

    void toggleSplitWriters();
    void toggleSplitTimes();

    // The message of the first failing check, none when the form may be sent.
    std::optional<QString> validate(const QList<AccountProject> &choices) const;
    // What the footer shows while its hint is on: the failure, else the current check.
    std::optional<QString> hintText(const QList<AccountProject> &choices) const;

    // The person and due time the create request carries: the first filled row's when split;
    // none when a value is missing.
    std::optional<ProjectPerson> leadPerson(const QList<CreateSubtask> &rows) const;
    std::optional<QDateTime> leadDue(const QList<CreateSubtask> &rows) const;
    // The script link to send: the normalised link of a script task, none otherwise.
    std::optional<QString> scriptLinkToSend() const;
};
