/*
 * Holds one dispatch from opening to sending: the item, the chosen people and due times, the split
 * flags, the open picker and the hint. People and due times lie in maps under sharedKey and under
 * server ids, and the split flags decide which entry counts. open fills the state, the setters and
 * toggles change it, and sendDispatch checks it, saves the drafts and passes the batch to the
 * store. Changes are reported through m_context.changed, except in reset, open,
 * resetForAccountChange, showDispatchHint and closePickers, which leave that to the caller.
 */
#include "HandleDispatchFlow.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "HandleDraftFlow.h"
#include "HandleFlowContext.h"
#include "HandleLookups.h"
#include "HandleNotices.h"
#include "HandleTerminationFlow.h"
#include "HandleTexts.h"
#include "KelvraAccount.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

// Lies in the same maps as the server ids, so no task may have this word as its id.
const QString HandleDispatchFlow::sharedKey = QStringLiteral("shared");

HandleDispatchFlow::HandleDispatchFlow(const HandleFlowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{ }

void HandleDispatchFlow::reset()
{
    m_state = State();
}

// Starts with no choices and with people and times joined. The busy flag is not touched, so a
// dispatch still running keeps blocking the next.
void HandleDispatchFlow::open(const NoticeItem &item, const QList<TodayTask> &work)
{
    m_state.splitDispatchPeople = false;
    m_state.splitDispatchTimes = false;
    m_state.sharedPersonBeforeSplit.reset();
    m_state.sharedTimeBeforeSplit.reset();
    m_state.sharedTimeCaptured = false;
    m_state.dispatchPersonIds.clear();
    m_state.dispatchDues.clear();
    m_state.dispatchHint.reset();
    closePickers();

    // The same test as isPublishDispatch, which cannot be asked yet because it reads dispatchItem,
    // set at the end.
    if (item.kind == NoticeKind::Publish || item.task.nextStation() == Stage::Publish) {
        QList<AccountProject> projects = m_context.store->catalogProjects();
        projects += m_context.store->remoteProjects();
        std::optional<QString> producer;
        // The first matching project wins, and catalog projects come before remote ones. If it has
        // no producer, the task's own producer is used.
        for (const AccountProject &project : projects) {
            if (item.task.belongsToProject(project.id, project.name)) {
                producer = project.producerId;
                break;
            }
        }
        if (!producer)
            producer = item.task.producerId();
        const QString person = producer.value_or(QString());
        m_state.dispatchPersonIds.insert(sharedKey, person);
        for (const TodayTask &task : work)
            m_state.dispatchPersonIds.insert(task.serverId(), person);
    }
    m_state.dispatchItem = item;
}

void HandleDispatchFlow::resetForAccountChange()
{
    m_state.dispatchItem.reset();
    // A dispatch of the previous account no longer writes to the page, so its busy flag goes
    // here; otherwise the next dispatch would stay refused.
    m_state.dispatching = false;
}

QList<TodayTask> HandleDispatchFlow::dispatchTargets() const
{
    if (!m_state.dispatchItem)
        return {};
    return HandleLookups::workItems(m_state.dispatchItem->task);
}

QString HandleDispatchFlow::dispatchStationWord() const
{
    if (!m_state.dispatchItem)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下一站"));
    return HandleLookups::stationWord(m_state.dispatchItem->task);
}

QString HandleDispatchFlow::dispatchDeadlineLabel() const
{
    const QString station = dispatchStationWord();
    if (TaskStage::fromWord(station) == Stage::Publish)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计划发布时间"));
    return station + QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间"));
}

bool HandleDispatchFlow::isPublishDispatch() const
{
    if (!m_state.dispatchItem)
        return false;
    if (m_state.dispatchItem->kind == NoticeKind::Publish)
        return true;
    return m_state.dispatchItem->task.nextStation() == Stage::Publish;
}

QList<ProjectPerson> HandleDispatchFlow::assignablePeople() const
{
    QList<ProjectPerson> people;
    if (!m_context.store)
        return people;
    for (const KelvraPerson &person : m_context.store->directoryPeople()) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (id.isEmpty())
            continue;
        people << ProjectPerson {person.name, person.avatarUrl, id, person.avatarColor};
    }
    return people;
}

// Looks for the producer in the directory first and then builds a person from the task's own
// fields. The result is empty only when the task is missing or gives neither id nor name.
std::optional<ProjectPerson> HandleDispatchFlow::publishPerson() const
{
    const TodayTask *task = m_state.dispatchItem ? &m_state.dispatchItem->task : nullptr;
    const QString producerId = task ? task->producerId().value_or(QString()).trimmed() : QString();
    for (const ProjectPerson &person : assignablePeople()) {
        if (person.id == producerId)
            return person;
    }
    const QString name = task ? task->producerName().trimmed() : QString();
    if (producerId.isEmpty() && name.isEmpty())
        return std::nullopt;
    // task cannot be null here: without a task both id and name are empty and the method has
    // returned.
    return ProjectPerson {
        name.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人")) : name,
        task->producerAvatarUrl(), producerId.isEmpty() ? std::nullopt : std::optional(producerId),
        task->producerAvatarColor()};
}

// Does not check for a running dispatch itself; canCloseDispatch is the question to ask before.
// The choices stay in the maps until the next open or reset clears them.
void HandleDispatchFlow::closeDispatch()
{
    closePickers();
    m_state.dispatchItem.reset();
    m_context.terminations->hidePrompt();
    m_context.changed();
}

bool HandleDispatchFlow::canCloseDispatch() const
{
    const HandleTerminationFlow::State &termination = m_context.terminations->state();
    return !m_state.dispatching && !termination.terminatingDispatch
        && !termination.showingDispatchTermination;
}

// Stays true after a termination as long as terminated ids are listed, which canCloseDispatch does
// not look at: the dispatch can then be closed but not sent.
bool HandleDispatchFlow::dispatchPrimaryBusy() const
{
    const HandleTerminationFlow::State &termination = m_context.terminations->state();
    return m_state.dispatching || termination.terminatingDispatch
        || !termination.terminatedDispatchIDs.isEmpty();
}

void HandleDispatchFlow::clearDispatchHint()
{
    if (!m_state.dispatchHint)
        return;
    m_state.dispatchHint.reset();
    m_context.changed();
}

void HandleDispatchFlow::showDispatchHint(const QString &hint)
{
    m_state.dispatchHint = hint;
}

// Runs in two parts. All checks and the batch come before the first co_await, so a refused item
// leaves nothing saved or sent; then the drafts are saved and the batch goes out. A refused item
// is explained through dispatchHint, while an empty, busy or terminated dispatch returns silently.
QCoro::Task<void> HandleDispatchFlow::sendDispatch()
{
    const QList<TodayTask> items = dispatchTargets();
    if (items.isEmpty())
        co_return;
    const HandleTerminationFlow::State &termination = m_context.terminations->state();
    if (m_state.dispatching || termination.terminatingDispatch)
        co_return;
    if (termination.showingDispatchTermination || !termination.terminatedDispatchIDs.isEmpty())
        co_return;
    const bool publish = isPublishDispatch();
    if (publish) {
        for (const TodayTask &item : items) {
            if (m_context.drafts->isCaptionMissing(item)) {
                m_state.dispatchHint
                    = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请填写发布文案后再派单"));
                m_context.changed();
                co_return;
            }
        }
    }
    // Both objects can be destroyed while the coroutine is suspended, so they are held weakly. The
    // generation tells whether the sign-in is still the one the dispatch began with.
    QPointer<HandleDispatchFlow> self(this);
    QPointer<SessionStore> store = m_context.store;
    const quint64 generation = store->authenticationGeneration();

    QList<TaskStageOperations::DispatchItem> triples;
    for (const TodayTask &item : items) {
        const QString itemKey = item.serverId();
        // The store may know a newer form of the task. If that no longer has a kind to handle, the
        // item is left out; if it has another kind, the whole dispatch stops. An id the store does
        // not know goes on with the data at hand.
        if (const std::optional<TodayTask> live = store->taskReads().remoteTaskById(itemKey)) {
            const std::optional<NoticeKind> kind = HandleNotices::handleKind(*live);
            if (!kind)
                continue;
            if (!m_state.dispatchItem || *kind != m_state.dispatchItem->kind) {
                m_state.dispatchHint = HandleTexts::key(HandleTexts::changedTask);
                m_context.changed();
                co_return;
            }
        }
        // With shared people and split times, items 7 and 8 both use the person under sharedKey
        // but the due times under 7 and 8.
        const QString personKey = m_state.splitDispatchPeople ? itemKey : sharedKey;
        const QString timeKey = m_state.splitDispatchTimes ? itemKey : sharedKey;
        QString assignee;
        if (publish) {
            // For publishing the item's own producer comes before the stored person, and an empty
            // result is let through; other stages refuse it below.
            if (item.producerId())
                assignee = *item.producerId();
            else
                assignee = m_state.dispatchPersonIds.value(sharedKey);
        } else {
            assignee = dispatchPersonId(personKey);
        }
        assignee = assignee.trimmed();
        if (!publish && assignee.isEmpty()) {
            m_state.dispatchHint = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人"));
            m_context.changed();
            co_return;
        }
        const std::optional<QDateTime> due = dispatchDue(timeKey);
        if (!due) {
            m_state.dispatchHint = HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间"));
            m_context.changed();
            co_return;
        }
        triples << TaskStageOperations::DispatchItem {itemKey, assignee, *due};
    }

    // Set before the first suspension, so a second call is turned away by the check at the top.
    m_state.dispatching = true;
    m_state.dispatchHint.reset();
    m_context.changed();
    std::optional<StoreFailure> failure;
    try {
        // The drafts go first: if saving them throws a StoreFailure, nothing is dispatched.
        co_await m_context.drafts->saveHandleEdits(items);
        // Asked again because the account may have changed during the save; the batch must not go
        // out under another one.
        if (!self || !store || store->authenticationGeneration() != generation)
            throw StoreFailure::unauthorized();
        co_await store->taskStages().dispatchTask(triples);
    } catch (const StoreFailure &error) {
        failure = error;
    }
    // After an account change nothing of the page is written.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    m_state.dispatching = false;
    // On failure the item and choices stay, so the user can send again; on success the item is
    // dropped, which ends the dispatch.
    if (failure)
        m_state.dispatchHint
            = failure->line(HandleTexts::key(QT_TRANSLATE_NOOP("Kelvra", "派单没有写上")), true);
    else
        m_state.dispatchItem.reset();
    m_context.changed();
}

// While the people are joined the key is ignored and the shared entry answers. A missing entry
// gives an empty string.
QString HandleDispatchFlow::dispatchPersonId(const QString &key) const
{
    const QString at = m_state.splitDispatchPeople ? key : sharedKey;
    return m_state.dispatchPersonIds.value(at);
}

std::optional<QDateTime> HandleDispatchFlow::dispatchDue(const QString &key) const
{
    const QString at = m_state.splitDispatchTimes ? key : sharedKey;
    const auto found = m_state.dispatchDues.constFind(at);
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> HandleDispatchFlow::storedDispatchPersonId(const TodayTask &task) const
{
    const auto found = m_state.dispatchPersonIds.constFind(task.serverId());
    if (found == m_state.dispatchPersonIds.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QDateTime> HandleDispatchFlow::storedDispatchDue(const TodayTask &task) const
{
    const auto found = m_state.dispatchDues.constFind(task.serverId());
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

QString HandleDispatchFlow::dispatchDueText(const QDateTime &date) const
{
    return HandleLookups::dispatchDueText(date, *m_context.clock, currentAppLocale());
}

// A shared choice is copied to the items too, so their entries match it. A key of an item counts
// only while the people are split.
void HandleDispatchFlow::setDispatchPerson(const QString &personId, const QString &key)
{
    if (key == sharedKey || !m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.insert(sharedKey, personId);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), personId);
    } else {
        m_state.dispatchPersonIds.insert(key, personId);
    }
    m_state.dispatchHint.reset();
    m_context.changed();
}

void HandleDispatchFlow::setDispatchDue(const QDateTime &date, const QString &key)
{
    if (key == sharedKey || !m_state.splitDispatchTimes) {
        m_state.dispatchDues.insert(sharedKey, date);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchDues.insert(task.serverId(), date);
    } else {
        m_state.dispatchDues.insert(key, date);
    }
    m_state.dispatchHint.reset();
    m_context.changed();
}

// Splitting remembers the shared person and empties each item, so people must be picked anew.
// Joining brings the remembered one back: shared A, split, B picked for one item, joined again
// gives A for all. If no shared entry existed, the first picked person in target order is used.
void HandleDispatchFlow::toggleSplitDispatchPeople()
{
    if (!m_state.splitDispatchPeople) {
        const auto shared = m_state.dispatchPersonIds.constFind(sharedKey);
        m_state.sharedPersonBeforeSplit = shared == m_state.dispatchPersonIds.constEnd()
            ? std::nullopt
            : std::optional(*shared);
    }
    m_state.splitDispatchPeople = !m_state.splitDispatchPeople;
    m_state.pickingPersonKey.reset();
    if (m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.remove(sharedKey);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), QString());
    } else {
        std::optional<QString> person = m_state.sharedPersonBeforeSplit;
        if (!person) {
            for (const TodayTask &task : dispatchTargets()) {
                const std::optional<QString> stored = storedDispatchPersonId(task);
                if (stored && !stored->isEmpty()) {
                    person = stored;
                    break;
                }
            }
        }
        setDispatchPerson(person.value_or(QString()), sharedKey);
        m_state.sharedPersonBeforeSplit.reset();
    }
    m_state.dispatchHint.reset();
    m_context.changed();
}

// Splitting clears the due times, so each item must get its own. sharedTimeCaptured tells a
// remembered lack of a time from nothing remembered: if no shared time was set before, joining
// again leaves none, and times set per item are dropped.
void HandleDispatchFlow::toggleSplitDispatchTimes()
{
    if (!m_state.splitDispatchTimes) {
        const auto shared = m_state.dispatchDues.constFind(sharedKey);
        m_state.sharedTimeBeforeSplit
            = shared == m_state.dispatchDues.constEnd() ? std::nullopt : std::optional(*shared);
        m_state.sharedTimeCaptured = true;
    }
    m_state.splitDispatchTimes = !m_state.splitDispatchTimes;
    m_state.pickingTimeKey.reset();
    if (m_state.splitDispatchTimes) {
        m_state.dispatchDues.clear();
    } else {
        std::optional<QDateTime> due;
        if (m_state.sharedTimeCaptured) {
            due = m_state.sharedTimeBeforeSplit;
        } else {
            for (const TodayTask &task : dispatchTargets()) {
                if ((due = storedDispatchDue(task)))
                    break;
            }
        }
        if (due)
            setDispatchDue(*due, sharedKey);
        else
            m_state.dispatchDues.clear();
        m_state.sharedTimeBeforeSplit.reset();
        m_state.sharedTimeCaptured = false;
    }
    m_state.dispatchHint.reset();
    m_context.changed();
}

// Clears the other key first, so at most one picker is open.
void HandleDispatchFlow::openPersonPicker(const QString &key)
{
    m_state.pickingTimeKey.reset();
    m_state.pickingPersonKey = key;
    m_context.changed();
}

void HandleDispatchFlow::pickDispatchPerson(const ProjectPerson &person, const QString &key)
{
    setDispatchPerson(person.id.value_or(QString()).trimmed(), key);
    m_state.pickingPersonKey.reset();
    m_context.changed();
}

// An unset time becomes the present one on opening, and stays chosen even if the user closes the
// picker without a change.
void HandleDispatchFlow::openTimePicker(const QString &key)
{
    m_state.pickingPersonKey.reset();
    if (!dispatchDue(key))
        setDispatchDue(m_context.clock->now(), key);
    m_state.pickingTimeKey = key;
    m_context.changed();
}

// A late close of an earlier picker carries its old key and must not clear the key of the one
// opened since.
void HandleDispatchFlow::personPickerClosed(const QString &key)
{
    if (m_state.pickingPersonKey != key)
        return;
    m_state.pickingPersonKey.reset();
    m_context.changed();
}

void HandleDispatchFlow::timePickerClosed(const QString &key)
{
    if (m_state.pickingTimeKey != key)
        return;
    m_state.pickingTimeKey.reset();
    m_context.changed();
}

void HandleDispatchFlow::closePickers()
{
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();
}
