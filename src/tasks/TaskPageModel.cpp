#include "TaskPageModel.h"

#include "DetachedTask.h"
#include "FixedClock.h"
#include "OffThread.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "SheetStack.h"
#include "TaskReads.h"
#include "TaskSheets.h"

#include <algorithm>
#include <utility>

TaskPageModel::TaskPageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_storePointer(context.store)
{
    m_choices.selectedDays = CalendarDaySelection::currentWeek(clock());
    if (m_context.store)
        connect(m_context.store, &SessionStore::changed, this, [this] {
            readStore();
            emit changed();
        });
    readStore();
}

TaskPageModel::~TaskPageModel() = default;

void TaskPageModel::resetToDefaults()
{
    m_choices = {};
    m_choices.selectedDays = CalendarDaySelection::currentWeek(clock());
    rebuildRules();
    emit changed();
}

TaskPageModel::Reading TaskPageModel::readInputs() const
{
    Reading reading;
    SessionStore *store = m_storePointer.data();
    if (!store)
        return reading;
    const TaskReads &reads = store->taskReads();
    TaskPageInputs &inputs = reading.inputs;
    reading.browseable = reads.browseableTasks();
    inputs.ownTasks = reads.ownTasks();
    inputs.foldedTasks = reads.foldedTasks();
    inputs.catalogProjects = store->catalogProjects();
    inputs.remoteProjects = store->remoteProjects();
    inputs.showsAllTasks = store->source() == SessionSource::Account && store->account()
        && store->account()->isSuper;
    return reading;
}

bool TaskPageModel::Reading::isSameAs(const Reading &other) const
{
    return browseable.isSharedWith(other.browseable)
        && inputs.ownTasks.isSharedWith(other.inputs.ownTasks)
        && inputs.foldedTasks.isSharedWith(other.inputs.foldedTasks)
        && inputs.catalogProjects.isSharedWith(other.inputs.catalogProjects)
        && inputs.remoteProjects.isSharedWith(other.inputs.remoteProjects)
        && inputs.showsAllTasks == other.inputs.showsAllTasks;
}

bool TaskPageModel::hasArchiveTasks(const QList<TodayTask> &board) const
{
    if (!board.isEmpty() || !m_storePointer)
        return false;
    const QList<TodayTask> archive = m_storePointer->taskReads().archiveTaskList();
    return std::any_of(archive.cbegin(), archive.cend(), [](const TodayTask &task) {
        return task.isCompleted() || task.terminated();
    });
}

void TaskPageModel::readStore()
{
    Reading reading = readInputs();
    // The reading being worked out holds these very lists: it brings them.
    if (m_pending && m_pending->isSameAs(reading))
        return;
    // The board is made of the browseable rows: the same rows give the same board.
    const bool boardKept = m_boardMadeFrom && m_boardMadeFrom->isSharedWith(reading.browseable);
    if (boardKept) {
        reading.inputs.boardTasks = m_inputs.boardTasks;
        reading.inputs.hasArchiveTasks = hasArchiveTasks(reading.inputs.boardTasks);
        // Most changes of the store (a page's own load, a write's busy mark) leave the task
        // lists as they were: the inputs, the memo over them and the rules stand.
        if (m_inputs.isSharedWith(reading.inputs)) {
            ++m_readRound;
            m_pending.reset();
            return;
        }
    }
    ++m_readRound;
    if (!m_boardMadeFrom || reading.browseable.size() < m_preparedFrom) {
        m_pending.reset();
        if (!boardKept) {
            reading.inputs.boardTasks = TaskReads::boardOf(reading.browseable);
            reading.inputs.hasArchiveTasks = hasArchiveTasks(reading.inputs.boardTasks);
        }
        take(std::move(reading), {});
        return;
    }
    m_pending = std::move(reading);
    // One preparation at a time: the one running takes up the latest reading when it ends.
    if (!m_preparing)
        runDetached(prepare(), "TaskPageModel: the board");
}

QCoro::Task<void> TaskPageModel::prepare()
{
    const QPointer<TaskPageModel> self(this);
    struct Prepared
    {
        Reading reading;
        TaskPageRules::Memo memo;
    };
    m_preparing = true;
    while (m_pending) {
        Reading reading = *m_pending;
        const quint64 round = m_readRound;
        const bool boardKept = m_boardMadeFrom && m_boardMadeFrom->isSharedWith(reading.browseable);
        if (boardKept)
            reading.inputs.boardTasks = m_inputs.boardTasks;
        // What the page reads first of new inputs: the board index, the calendar's counts of
        // the chosen project, the figures and the chips' name order, all kept in the memo.
        auto prepared = co_await OffThread::run(
            [reading = std::move(reading), boardKept, choices = m_choices, now = clock().now()] {
                auto made = std::make_shared<Prepared>(Prepared {reading, {}});
                TaskPageInputs &inputs = made->reading.inputs;
                if (!boardKept)
                    inputs.boardTasks = TaskReads::boardOf(made->reading.browseable);
                const FixedClock clock(now);
                const TaskPageRules rules(inputs, choices, clock, &made->memo);
                rules.calendarDayCounts();
                rules.myTaskCount();
                rules.allTaskCount();
                rules.projectFilterEntries();
                return made;
            });
        if (!self)
            co_return;
        // A later reading taken at once, or one that went back to the lists shown, leaves this
        // one behind; a later one still to prepare does not: this one is newer than what shows,
        // and is taken while that one is prepared.
        const bool latest = round == m_readRound;
        if (latest || m_pending) {
            if (latest)
                m_pending.reset();
            prepared->reading.inputs.hasArchiveTasks
                = hasArchiveTasks(prepared->reading.inputs.boardTasks);
            take(std::move(prepared->reading), std::move(prepared->memo));
            emit changed();
        }
        OffThread::release(std::move(prepared));
    }
    m_preparing = false;
}

void TaskPageModel::take(Reading reading, TaskPageRules::Memo memo)
{
    // The lists let go of may be the last copies of a list the store replaced: they are taken
    // apart beside the GUI thread, as the store's own are.
    OffThread::release(std::exchange(m_boardMadeFrom, std::move(reading.browseable)));
    OffThread::release(std::exchange(m_inputs, std::move(reading.inputs)));
    OffThread::release(std::exchange(m_memo, std::move(memo)));
    rebuildRules();
}

void TaskPageModel::rebuildRules()
{
    m_rules = std::make_unique<TaskPageRules>(m_inputs, m_choices, clock(), &m_memo);
    ++m_rulesRevision;
}

void TaskPageModel::setSelectedFilter(const QString &filter)
{
    if (m_choices.selectedFilter == filter)
        return;
    m_choices.selectedFilter = filter;
    rebuildRules();
    emit changed();
}

void TaskPageModel::toggleProject(const QString &entryId)
{
    m_choices.selectedProjectId = m_choices.selectedProjectId == entryId ? QString() : entryId;
    rebuildRules();
    emit changed();
}

void TaskPageModel::setSelectedDays(const CalendarDaySelection &selection)
{
    if (m_choices.selectedDays == selection)
        return;
    m_choices.selectedDays = selection;
    rebuildRules();
    emit changed();
}

void TaskPageModel::tapDay(const QDateTime &day)
{
    CalendarDaySelection selection = m_choices.selectedDays;
    selection.tap(day, clock());
    setSelectedDays(selection);
}

bool TaskPageModel::isSignedIn() const
{
    return m_storePointer && m_storePointer->isSignedIn();
}

bool TaskPageModel::isLoadingTasks() const
{
    return m_storePointer && m_storePointer->isLoadingTasks();
}

bool TaskPageModel::canEditTasks() const
{
    return m_storePointer && m_storePointer->permissions().canEditTasks();
}

bool TaskPageModel::showsPlaceholders() const
{
    // A first load of a large organisation ends before its board is worked out.
    return (isLoadingTasks() || isPreparing()) && !m_rules->hasAnyTasks();
}

void TaskPageModel::beginCreatingTask()
{
    const int weekday = TaskPageRules::weekdayIndex(m_choices.selectedDays, clock());
    // The entry carries the weekday, so the host reads it when the sheet turns up.
    if (m_context.sheets)
        m_context.sheets->present(TaskSheets::createTask(weekday));
}

void TaskPageModel::openTask(const TodayTask &task)
{
    if (m_context.openTask)
        m_context.openTask(task, false);
}

QCoro::Task<void> TaskPageModel::refresh()
{
    QPointer<SessionStore> store = m_storePointer;
    if (!store || store->source() != SessionSource::Account)
        co_return;
    co_await store->requestFullRefresh();
}
