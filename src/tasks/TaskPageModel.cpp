#include "TaskPageModel.h"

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

void TaskPageModel::readStore()
{
    TaskPageInputs inputs;
    TaskRows browseable;
    if (SessionStore *store = m_storePointer.data()) {
        const TaskReads &reads = store->taskReads();
        browseable = reads.browseableTasks();
        inputs.ownTasks = reads.ownTasks();
        inputs.foldedTasks = reads.foldedTasks();
        inputs.catalogProjects = store->catalogProjects();
        inputs.remoteProjects = store->remoteProjects();
        inputs.showsAllTasks = store->source() == SessionSource::Account && store->account()
            && store->account()->isSuper;
        // The board is made of the browseable rows: the same rows give the same board.
        inputs.boardTasks = m_boardMadeFrom && m_boardMadeFrom->isSharedWith(browseable)
            ? m_inputs.boardTasks
            : reads.boardTasks();
        if (inputs.boardTasks.isEmpty()) {
            const QList<TodayTask> archive = reads.archiveTaskList();
            inputs.hasArchiveTasks
                = std::any_of(archive.cbegin(), archive.cend(), [](const TodayTask &task) {
                      return task.isCompleted() || task.terminated();
                  });
        }
    }
    // Most changes of the store (a page's own load, a write's busy mark) leave the task lists
    // as they were: the inputs, the memo over them and the rules stand.
    if (m_boardMadeFrom && m_inputs.isSharedWith(inputs))
        return;
    // The lists let go of may be the last copies of a list the store replaced: they are taken
    // apart beside the GUI thread, as the store's own are.
    OffThread::release(std::exchange(m_boardMadeFrom, std::move(browseable)));
    OffThread::release(std::exchange(m_inputs, std::move(inputs)));
    OffThread::release(std::exchange(m_memo, {}));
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
    return isLoadingTasks() && !m_rules->hasAnyTasks();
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
