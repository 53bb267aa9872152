/*
 * Connects the form with the session store and carries out the creation. submit() either turns the
 * hint on or starts create() as a detached coroutine, which reads the form, sends the requests and
 * notes in m_progress what has been done for which row. Those notes survive a failure and decide
 * what the next press sends. Each wait may outlive the model or the account, so both are tested
 * again after the create request.
 */
#include "CreateTaskModel.h"

#include "DetachedTask.h"
#include "SuccessCue.h"

#include "Clock.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskOperations.h"
#include "TaskReads.h"

#include <QStringList>

namespace {

QString idOf(const ProjectPerson &person)
{
    return person.id.value_or(QString()).trimmed();
}

} // namespace

CreateTaskModel::CreateTaskModel(SessionStore *store, const Clock &clock, int weekdayIndex,
                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_weekdayIndex(weekdayIndex)
    , m_form(clock.now())
{
    // Without a signed-in member the person stays empty until one is picked or a project supplies
    // its producer.
    m_form.applyDefaultAssignee(ownPerson());
    if (m_store) {
        m_people = pickablePeople();
        connect(m_store, &SessionStore::changed, this, [this] {
            QList<ProjectPerson> people = pickablePeople();
            // The store's signal covers more than people, so an unchanged list is dropped here and
            // open pickers are not refilled for nothing.
            if (people == m_people)
                return;
            m_people = std::move(people);
            emit peopleChanged();
        });
    }
}

QList<AccountProject> CreateTaskModel::projectChoices() const
{
    return m_store ? m_store->taskProjectChoices() : QList<AccountProject>();
}

std::optional<ProjectPerson> CreateTaskModel::ownPerson() const
{
    if (!m_store || !m_store->account())
        return std::nullopt;
    const KelvraAccount &account = *m_store->account();
    return ProjectPerson {account.name, account.avatarUrl, account.openId, account.avatarColor};
}

QList<ProjectPerson> CreateTaskModel::pickablePeople() const
{
    return m_store ? m_store->taskReads().pickablePeople({}) : QList<ProjectPerson>();
}

std::optional<QString> CreateTaskModel::validationMessage() const
{
    return m_form.validate(projectChoices());
}

std::optional<QString> CreateTaskModel::hintText() const
{
    return m_form.hintText(projectChoices());
}

std::optional<QString> CreateTaskModel::createdTaskId(const QUuid &row) const
{
    const auto found = m_progress.constFind(row);
    if (found == m_progress.cend())
        return std::nullopt;
    return found->taskId;
}

void CreateTaskModel::submit()
{
    // Progress is noted after the answer arrives, so a second run in the meantime would send the
    // same rows again.
    if (m_isWorking)
        return;
    if (validationMessage()) {
        // An old failure message would outrank the present check in hintText().
        m_form.writeHint.reset();
        m_form.showsBlockingHint = true;
        emit changed();
        return;
    }
    runDetached(create(), "CreateTaskModel: creation");
}

void CreateTaskModel::fail(const std::optional<QString> &message)
{
    // Without a message the hint is turned off as well, but the form becomes usable again in
    // either case.
    m_isWorking = false;
    m_form.writeHint = message;
    m_form.showsBlockingHint = message.has_value();
    emit changed();
}

QCoro::Task<void> CreateTaskModel::create()
{
    // The model can be destroyed during a wait; after one, `self` is tested before a member is
    // touched.
    const QPointer<CreateTaskModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store || !m_form.selectedKind || !m_form.selectedAccount)
        co_return;
    const QList<CreateSubtask> filled = m_form.filledSubtasks();
    // Rows whose task was made by an earlier press are not sent again.
    QList<CreateSubtask> toCreate;
    for (const CreateSubtask &row : filled) {
        if (!m_progress.contains(row.id))
            toCreate << row;
    }
    // When an earlier press created every filled row, the lead is taken from those rows just to
    // get past the test below; no create request follows.
    const std::optional<ProjectPerson> lead
        = m_form.leadPerson(toCreate.isEmpty() ? filled : toCreate);
    const std::optional<QDateTime> due = m_form.leadDue(toCreate.isEmpty() ? filled : toCreate);
    if (!lead || !due)
        co_return;
    // Copied before the first wait, like the rows, so that edits made meanwhile do not mix into
    // this run.
    const QString leadId = idOf(*lead);
    const QString kind = m_form.kindWord();
    const QString projectId = m_form.selectedAccount->id;
    const bool splitWriters = m_form.splitWriters;
    const bool splitTimes = m_form.splitTimes;

    // Set before the first wait, so a further press is turned away by submit().
    m_isWorking = true;
    m_form.writeHint.reset();
    m_form.showsBlockingHint = false;
    emit changed();

    try {
        if (!toCreate.isEmpty()) {
            QStringList titles;
            for (const CreateSubtask &row : toCreate)
                titles << row.title.trimmed();
            const quint64 generation = store->authenticationGeneration();
            const QList<TodayTask> created = co_await store->tasks().createTask(
                kind, projectId, leadId, *due, titles, m_form.scriptLinkToSend(), std::nullopt,
                std::nullopt, m_form.draftRemark.trimmed());
            if (!self)
                co_return;
            // The store answers nothing when the account changed while the request ran.
            if (created.isEmpty() || !store || store->authenticationGeneration() != generation) {
                fail(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
                co_return;
            }
            // Answers are matched to rows by position, so they must come in the order of the
            // titles. The request carries one person, hence leadId is noted for each row.
            for (qsizetype i = 0; i < created.size() && i < toCreate.size(); ++i)
                m_progress.insert(toCreate.at(i).id, {created.at(i).serverId(), leadId, {}, {}});
        }

        if (splitWriters || splitTimes) {
            for (const CreateSubtask &row : filled) {
                if (!m_progress.contains(row.id))
                    continue;
                const QString taskId = m_progress.value(row.id).taskId;
                if (splitWriters && row.assignee) {
                    const QString personId = idOf(*row.assignee);
                    const RowProgress &progress = m_progress[row.id];
                    const QString current
                        = progress.assignedId.value_or(progress.createdAssigneeId);
                    // With lead 甲 and rows for 甲 and 乙, the first row already has its person and
                    // just the second is written.
                    if (!personId.isEmpty() && personId != current) {
                        co_await store->tasks().assignTask(taskId, *row.assignee);
                        if (!self)
                            co_return;
                        // Noted after the write has succeeded and looked up anew after the wait; a
                        // failed write leaves no note and is sent again by the next press.
                        m_progress[row.id].assignedId = personId;
                    }
                }
                // An empty writtenDue differs from any set time, so the first pass writes the time
                // even where it equals the lead's.
                if (splitTimes && row.due && m_progress.value(row.id).writtenDue != row.due) {
                    co_await store->tasks().updateTaskDueDate(taskId, *row.due);
                    if (!self)
                        co_return;
                    m_progress[row.id].writtenDue = row.due;
                }
            }
        }
    } catch (const StoreFailure &error) {
        if (!self)
            co_return;
        if (error.kind() == StoreFailure::Kind::Unauthorized) {
            fail(std::nullopt);
            co_return;
        }
        fail(error.userMessage());
        // Whether the tasks exist is known only to the service: the board reads it again.
        if (error.isOutcomeUnknown() && store)
            runDetached(store->requestRefresh(true, false), "CreateTaskModel: refresh");
        co_return;
    } catch (...) {
        // A cancelled wait: nothing to tell, but the form is usable again.
        if (self) {
            m_isWorking = false;
            emit changed();
        }
        co_return;
    }
    if (!self)
        co_return;
    m_isWorking = false;
    // The cue belongs to the first success; a later one by the same model stays silent.
    if (!m_didCreate)
        SuccessCue::play();
    m_didCreate = true;
    emit changed();
    // Comes last, because a handler may take the sheet down and nothing of the model is used
    // afterwards.
    emit closeRequested();
}
