/*
 * Keeps the new-task form's state and answers questions about it; nothing here draws, sends or
 * signals. Values live on two levels, the shared person and deadline and those of the rows, and
 * the two split toggles carry values from one level to the other. The headline, the hint and the
 * lead values are worked out from that state on demand. Menu labels, the shown label and a pick go
 * through the same filtered, sorted and numbered project list. validate() is the gate before
 * sending, while leadPerson(), leadDue() and scriptLinkToSend() supply the values to send.
 */
#include "CreateTaskForm.h"

#include "AccountProject.h"
#include "KitLocale.h"
#include "ListOrderings.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"
#include "WebLinks.h"

#include <QCollator>
#include <QHash>

#include <algorithm>

namespace {

// An id made of blanks counts as no id, so a person known just by name does not pass validate() as
// the shared person.
bool hasId(const std::optional<ProjectPerson> &person)
{
    return person && !person->id.value_or(QString()).trimmed().isEmpty();
}

QString trimmedId(const ProjectPerson &person)
{
    return person.id.value_or(QString()).trimmed();
}

} // namespace

CreateTaskForm::CreateTaskForm(const QDateTime &now)
    : deadline(now)
{ }

QString CreateTaskForm::kindWord() const
{
    return CreateTaskKinds::word(selectedKind.value_or(CreateTaskKind::Topic));
}

void CreateTaskForm::selectKind(CreateTaskKind kind)
{
    selectedKind = kind;
    showsBlockingHint = false;
    writeHint.reset();
}

QList<CreateAccountOption> CreateTaskForm::selectableAccounts(const QList<AccountProject> &choices)
{
    // The status is compared as a whole and as written: any other text, an empty one included,
    // leaves the project selectable.
    static const QStringList ended
        = {QStringLiteral("已结束"), QStringLiteral("结束"), QStringLiteral("已终止")};
    QList<CreateAccountOption> options;
    for (const AccountProject &project : choices) {
        if (ended.contains(project.cooperationStatus))
            continue;
        CreateAccountOption option {project.id, project.customer, project.name, std::nullopt};
        // A blank producer name leaves the option without a producer, and selectAccount() then has
        // nobody to fall back on when no member is given.
        if (!project.producer.trimmed().isEmpty())
            option.producer = ProjectPerson {project.producer, project.producerAvatarUrl,
                                             project.producerId, project.producerAvatarColor};
        options << option;
    }
    // One collator serves the whole sort. The sort is stable so that names comparing equal have a
    // defined order, on which the numbers given by labelledAccountChoices() rest.
    const QCollator collator = ListOrderings::nameCollator();
    std::stable_sort(options.begin(), options.end(),
                     [&collator](const CreateAccountOption &a, const CreateAccountOption &b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    return options;
}

QList<QPair<QString, CreateAccountOption>>
CreateTaskForm::labelledAccountChoices(const QList<CreateAccountOption> &options)
{
    // Two passes are needed: whether the first "甲" gets a number depends on a second one further
    // down. The names 甲, 乙, 甲 give totals of 2 and 1, and so the labels "甲 1", "乙", "甲 2".
    QHash<QString, int> totals;
    for (const CreateAccountOption &option : options)
        ++totals[option.name];
    QHash<QString, int> seen;
    QList<QPair<QString, CreateAccountOption>> labelled;
    for (const CreateAccountOption &option : options) {
        const int occurrence = ++seen[option.name];
        const QString label = totals.value(option.name) == 1
            ? option.name
            : option.name + QLatin1Char(' ') + QString::number(occurrence);
        labelled.append({label, option});
    }
    return labelled;
}

QString CreateTaskForm::selectedAccountLabel(const QList<AccountProject> &choices) const
{
    if (!selectedAccount)
        return QString();
    // Searched by id, so the result carries the number the project has in the present list.
    for (const auto &[label, option] : labelledAccountChoices(selectableAccounts(choices))) {
        if (option.id == selectedAccount->id)
            return label;
    }
    // A project that has ended or left the choices since it was picked still shows its stored
    // name, without a number.
    return selectedAccount->name;
}

void CreateTaskForm::pickAccount(const QString &label, const QList<AccountProject> &choices,
                                 const std::optional<ProjectPerson> &ownPerson)
{
    // The menu hands back a label and no id, so the labelled list is built again in the same way
    // and searched for it.
    for (const auto &[candidate, option] : labelledAccountChoices(selectableAccounts(choices))) {
        if (candidate == label) {
            selectAccount(option, ownPerson);
            break;
        }
    }
    isAccountPickerOpen = false;
}

void CreateTaskForm::selectAccount(const CreateAccountOption &option,
                                   const std::optional<ProjectPerson> &ownPerson)
{
    selectedAccount = option;
    // A producer taken over from one project counts as the chosen person from then on, so picking
    // another project does not replace them.
    if (!selectedAssignee)
        selectedAssignee = ownPerson ? ownPerson : option.producer;
}

void CreateTaskForm::applyDefaultAssignee(const std::optional<ProjectPerson> &ownPerson)
{
    if (!selectedAssignee)
        selectedAssignee = ownPerson;
}

bool CreateTaskForm::isAssigneeSelected(const ProjectPerson &person) const
{
    if (!selectedAssignee)
        return false;
    // Ids decide when both sides have one, which tells two people of the same name apart. The name
    // is a fallback for a person without an id, and an empty name matches nobody.
    if (person.id && selectedAssignee->id)
        return *person.id == *selectedAssignee->id;
    return !person.name.isEmpty() && person.name == selectedAssignee->name;
}

void CreateTaskForm::applyAssignee(const ProjectPerson &person)
{
    selectedAssignee = person;
    for (CreateSubtask &row : subtasks)
        row.assignee = person;
}

void CreateTaskForm::pickAssignee(const ProjectPerson &person)
{
    applyAssignee(person);
    isAssigneePickerOpen = false;
}

void CreateTaskForm::openDeadlinePicker(const QDateTime &now)
{
    // Until a deadline is set, the field may hold the form's opening time or a time taken from a
    // row, so the picker starts from the present time instead.
    if (!hasDeadline)
        deadline = now;
    isDeadlinePickerOpen = true;
}

void CreateTaskForm::deadlinePickerChanged(bool open)
{
    isDeadlinePickerOpen = open;
    if (!open)
        hasDeadline = true;
}

QString CreateTaskForm::headline(const QLocale &locale) const
{
    // Three rows of which two have titles count as 2; a form with no title yet counts as 1.
    const qsizetype count = std::max<qsizetype>(1, filledSubtasks().size());
    return KitLocale::formatted(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@%@（%lld条）")), locale),
        {ShanghaiCalendar::monthDayCode(deadline), Localizer::text(kindWord().trimmed(), locale),
         QString::number(count)});
}

QList<CreateSubtask> CreateTaskForm::filledSubtasks() const
{
    QList<CreateSubtask> filled;
    for (const CreateSubtask &row : subtasks) {
        // The copies keep their titles as typed, so whoever sends them has to trim them.
        if (!row.title.trimmed().isEmpty())
            filled << row;
    }
    return filled;
}

QStringList CreateTaskForm::filledSubtaskTitles() const
{
    QStringList titles;
    for (const CreateSubtask &row : filledSubtasks())
        titles << row.title.trimmed();
    return titles;
}

void CreateTaskForm::addSubtask()
{
    // Does nothing once maxQuantity is reached, so a caller need not ask first.
    if (canAddSubtask())
        subtasks.append(CreateSubtask {});
}

void CreateTaskForm::removeSubtask(qsizetype index)
{
    if (subtasks.size() > 1 && index >= 0 && index < subtasks.size())
        subtasks.removeAt(index);
}

// The pointer leads into the list itself and is null for an unknown id. Don't keep it past a
// change of `subtasks`, since adding or removing a row can move the elements.
CreateSubtask *CreateTaskForm::subtask(const QUuid &id)
{
    for (CreateSubtask &row : subtasks) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

void CreateTaskForm::openSubtaskDeadlinePicker(const QUuid &id, const QDateTime &now)
{
    pickingChildDeadline = id;
    CreateSubtask *row = subtask(id);
    // The deadline picker opens at the shared `deadline`, so the row's time has to be put there
    // before the picker is built.
    deadline = row && row->due ? *row->due : now;
    if (row && !row->due)
        row->due = deadline;
}

void CreateTaskForm::setSubtaskDue(const QUuid &id, const QDateTime &due)
{
    if (CreateSubtask *row = subtask(id)) {
        row->due = due;
        deadline = due;
    }
}

void CreateTaskForm::pickSubtaskAssignee(const QUuid &id, const ProjectPerson &person)
{
    if (CreateSubtask *row = subtask(id))
        row->assignee = person;
    pickingChildAssignee.reset();
}

bool CreateTaskForm::isSubtaskAssigneeSelected(const CreateSubtask &row,
                                               const ProjectPerson &person) const
{
    if (!row.assignee)
        return false;
    if (person.id && row.assignee->id)
        return *person.id == *row.assignee->id;
    const QString name = row.assignee->name.trimmed();
    return !name.isEmpty() && name == person.name;
}

void CreateTaskForm::toggleSplitWriters()
{
    splitWriters = !splitWriters;
    // Splitting empties the rows so that a person is picked for each one. The shared person stays
    // stored and comes back when the split is undone.
    if (splitWriters) {
        for (CreateSubtask &row : subtasks)
            row.assignee.reset();
        return;
    }
    // The shared person wins; without one, the first row that has a person gives theirs to the
    // others. With 甲 in row 1 and 乙 in row 2, both rows end up with 甲. If nobody is found, the
    // rows are left empty.
    std::optional<ProjectPerson> shared = selectedAssignee;
    if (!shared) {
        const auto first = std::find_if(subtasks.cbegin(), subtasks.cend(),
                                        [](const CreateSubtask &row) { return row.assignee; });
        if (first != subtasks.cend())
            shared = first->assignee;
    }
    selectedAssignee = shared;
    for (CreateSubtask &row : subtasks)
        row.assignee = shared;
}

void CreateTaskForm::toggleSplitTimes()
{
    splitTimes = !splitTimes;
    if (splitTimes) {
        // Unlike people, times are handed down: a row without its own time starts from the shared
        // deadline, and one that has a time keeps it.
        if (hasDeadline) {
            for (CreateSubtask &row : subtasks) {
                if (!row.due)
                    row.due = deadline;
            }
        }
        return;
    }
    std::optional<QDateTime> shared;
    // `deadline` follows the row edited last. With a shared 10:00, a split, and row 2 moved to
    // 15:00, undoing the split gives the rows 15:00.
    if (hasDeadline) {
        shared = deadline;
    } else {
        const auto first = std::find_if(subtasks.cbegin(), subtasks.cend(),
                                        [](const CreateSubtask &row) { return row.due; });
        if (first != subtasks.cend())
            shared = first->due;
    }
    // With no time on either level nothing is written, and validate() goes on asking for one.
    if (!shared)
        return;
    deadline = *shared;
    hasDeadline = true;
    for (CreateSubtask &row : subtasks)
        row.due = shared;
}

// The order of the checks decides which message appears when several things are missing.
std::optional<QString> CreateTaskForm::validate(const QList<AccountProject> &choices) const
{
    if (!selectedKind)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选任务类型"));
    if (!selectedAccount)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选一个项目"));
    // Checked against the present choices, because a project may end after it was picked.
    const QList<CreateAccountOption> options = selectableAccounts(choices);
    if (std::none_of(options.cbegin(), options.cend(), [this](const CreateAccountOption &option) {
            return option.id == selectedAccount->id;
        }))
        return QStringLiteral(
            QT_TRANSLATE_NOOP("Kelvra", "项目已结束或不可选，请重新选择所属项目"));
    const QList<CreateSubtask> filled = filledSubtasks();
    const QString noPerson = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选本任务负责人"));
    if (splitWriters) {
        for (const CreateSubtask &row : filled) {
            if (!row.assignee || row.assignee->id.value_or(QString()).isEmpty())
                return noPerson;
        }
    } else if (!hasId(selectedAssignee)) {
        return noPerson;
    }
    const QString noTime = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间"));
    if (splitTimes) {
        for (const CreateSubtask &row : filled) {
            if (!row.due)
                return noTime;
        }
    } else if (!hasDeadline) {
        return noTime;
    }
    // With split people and times and no titled row, the loops above find nothing to refuse, so
    // the missing title is caught here.
    if (filled.isEmpty())
        return KitLocale::formatted(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先填写%@")),
                                    {kindWord()});
    if (selectedKind == CreateTaskKind::Script) {
        const QString link = draftScript.trimmed();
        if (link.isEmpty())
            return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先挂脚本链接"));
        if (!normalizedWebLink(link))
            return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请粘贴链接"));
    }
    return std::nullopt;
}

std::optional<QString> CreateTaskForm::hintText(const QList<AccountProject> &choices) const
{
    if (!showsBlockingHint)
        return std::nullopt;
    // A failed sending outranks the check: the form is usually complete by then, and validate()
    // alone would leave the hint empty.
    if (writeHint)
        return writeHint;
    return validate(choices);
}

std::optional<ProjectPerson> CreateTaskForm::leadPerson(const QList<CreateSubtask> &rows) const
{
    std::optional<ProjectPerson> lead;
    // When split, the answer depends on the rows passed in, since their first one leads. An empty
    // list or a blank id gives no person.
    if (splitWriters) {
        if (!rows.isEmpty())
            lead = rows.first().assignee;
    } else {
        lead = selectedAssignee;
    }
    if (!lead || trimmedId(*lead).isEmpty())
        return std::nullopt;
    return lead;
}

std::optional<QDateTime> CreateTaskForm::leadDue(const QList<CreateSubtask> &rows) const
{
    if (splitTimes)
        return rows.isEmpty() ? std::nullopt : rows.first().due;
    if (hasDeadline)
        return deadline;
    return std::nullopt;
}

std::optional<QString> CreateTaskForm::scriptLinkToSend() const
{
    // selectKind() leaves the draft link in place, so this test keeps a link typed for a script
    // from going out with another kind.
    if (selectedKind != CreateTaskKind::Script)
        return std::nullopt;
    return normalizedWebLink(draftScript.trimmed());
}
