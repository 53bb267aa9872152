/*
 * Holds the shown page and the flags that pages bind to, while the opened task, project and alert
 * live in the sheet stack and are read back from it. Changes of the store arrive in storeChanged,
 * which compares the allowed tabs and the source with those last seen, and moves the tab or
 * restarts the watches only when they differ. Changes of the store, the stack and the flags all
 * end in the one changed signal, so a view needs to listen to nothing else for them.
 */
#include "MainWindowModel.h"
#include "DetachedTask.h"
#include "SessionWatches.h"

#include "MainWindowNotifications.h"
#include "NoticeBoard.h"
#include "PageRegistry.h"
#include "ProjectSheets.h"
#include "Scheduler.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "SheetStack.h"
#include "ShellPages.h"
#include "ShellSheets.h"
#include "TaskDetailSheets.h"
#include "TaskSheets.h"

namespace {

// The store is held by a guarded pointer in the coroutine's own frame and tested before each step,
// as it may be deleted while the first one is awaited.
QCoro::Task<void> activationAndStamp(QPointer<SessionStore> store)
{
    if (store)
        co_await store->watches().handleAppActivation();
    if (store)
        co_await store->watches().checkCollaborationStamp();
}

} // namespace

MainWindowModel::MainWindowModel(SessionStore *store, const Clock &clock,
                                 std::optional<NotificationServices> notifications, QObject *parent,
                                 const PageRegistry *pages)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_pages(pages ? *pages : ShellPages::registry())
    , m_sheets(new SheetStack(this))
    , m_pageScheduler(&Scheduler::system())
{
    connect(store, &SessionStore::changed, this, &MainWindowModel::storeChanged);
    connect(m_sheets, &SheetStack::changed, this, &MainWindowModel::emitChanged);
    // What is seen now is recorded first, so the first change of the store is compared with the
    // state the window was made over. settleTab needs m_sheets, which the initialiser list has
    // already made.
    m_seenAllowedTabs = allowedTabs();
    m_seenSource = store->source();
    settleTab();
    startStoreWatches();
    if (notifications) {
        m_notifications = new MainWindowNotifications(this, store, *notifications, this);
        connect(m_notifications, &MainWindowNotifications::noticeDotChanged, this,
                &MainWindowModel::emitChanged);
        if (notifications->board)
            connect(notifications->board, &NoticeBoard::revisionChanged, this,
                    &MainWindowModel::emitChanged);
    }
}

bool MainWindowModel::showsNoticeDot() const
{
    return m_notifications && m_notifications->showsNoticeDot();
}

MainWindowModel::~MainWindowModel() = default;

void MainWindowModel::emitChanged()
{
    emit changed();
}

bool MainWindowModel::allowsTab(AppTab tab) const
{
    const PageDescriptor *page = m_pages.page(tab);
    // A deleted store, or a tab that the registry does not have, counts as not allowed.
    return m_store && page && m_store->permissions().allowsModule(page->module);
}

QList<AppTab> MainWindowModel::allowedTabs() const
{
    QList<AppTab> tabs;
    if (!m_store)
        return tabs;
    // The result keeps the registry's order, which decides the tab settleTab falls back to.
    for (const PageDescriptor *page : m_pages.pages()) {
        if (m_store->permissions().allowsModule(page->module))
            tabs << page->tab;
    }
    return tabs;
}

bool MainWindowModel::showsFinance() const
{
    return m_store && m_store->permissions().canSeeFinance();
}

// Permission is not checked here, so a tab the account may not read can be set. The flags and
// sheets of the old page are cleared before tabChanged goes out, so its listeners find them
// settled.
void MainWindowModel::setTab(AppTab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    tabDidChange(tab);
    emit tabChanged(tab);
    emitChanged();
}

void MainWindowModel::tabDidChange(AppTab tab)
{
    // The flags are reset without a signal of their own, since setTab emits changed afterwards.
    // Going from Tasks to Home clears all three flags, going to Tasks only the other two.
    if (tab != AppTab::Tasks)
        m_isTaskSearchPresented = false;
    if (tab != AppTab::Profile)
        m_isShowingProfileDetail = false;
    if (tab != AppTab::Projects)
        m_isShowingProjectDetail = false;
    // The sheets of the page left close with it; the task detail stays.
    m_sheets->pageChanged(tab);
}

void MainWindowModel::settleTab()
{
    if (!m_store)
        return;
    const QList<AppTab> allowed = allowedTabs();
    // With Projects shown and only Home and Tasks allowed, in that order, the tab becomes Home.
    // When nothing is allowed the tab stays where it is.
    if (!allowsTab(m_tab) && !allowed.isEmpty())
        setTab(allowed.first());
}

void MainWindowModel::storeChanged()
{
    if (!m_store)
        return;
    const QList<AppTab> allowed = allowedTabs();
    if (allowed != m_seenAllowedTabs) {
        // The new value is stored before acting on it, so a change of the store raised from within
        // the steps below does not find the same difference again.
        m_seenAllowedTabs = allowed;
        settleTab();
    }
    if (m_seenSource != m_store->source()) {
        m_seenSource = m_store->source();
        startStoreWatches();
    }
    // Sent even when neither tabs nor source moved, because views also read other things from the
    // store, such as showsFinance.
    emitChanged();
}

void MainWindowModel::startStoreWatches()
{
    if (!m_store)
        return;
    m_store->watches().startWatches();
    // The window is made, and its source changes, inside a change of the store; the activation
    // comes once that change is over. A session that the change confirmed or signed in starts
    // its reload first, which the activation then finds running and leaves alone, rather than
    // starting a run that the reload would queue a second whole run behind.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The queued call is dropped if this model is deleted, but the store can go separately
            // before it runs.
            if (m_store)
                runDetached(m_store->watches().handleAppActivation(),
                            "MainWindowModel: activation");
        },
        Qt::QueuedConnection);
}

void MainWindowModel::sceneDidBecomeActive()
{
    // The notifications object runs the same activation and stamp check after refreshing its
    // settings, so doing both here would run them twice.
    if (m_notifications)
        m_notifications->sceneDidBecomeActive();
    else
        runDetached(activationAndStamp(m_store), "MainWindowModel: activation and stamp");
}

PageContext MainWindowModel::pageContext()
{
    PageContext context;
    context.store = m_store;
    context.clock = &m_clock;
    // Taken as it is now: a scheduler set later does not reach contexts already handed out.
    context.scheduler = m_pageScheduler;
    context.sheets = m_sheets;
    // The callbacks can outlive the model inside a page; through the guarded pointer they then do
    // nothing.
    QPointer<MainWindowModel> self = this;
    context.openTask = [self](const TodayTask &task, bool allowsRestore) {
        if (self)
            self->openTask(task, allowsRestore);
    };
    context.setSidebarBusy = [self](bool busy) {
        // This is one flag and not a count, so the last call decides; a repeated value sends no
        // signal.
        if (self && self->m_sidebarBusy != busy) {
            self->m_sidebarBusy = busy;
            emit self->changed();
        }
    };
    return context;
}

std::optional<TodayTask> MainWindowModel::selectedTask() const
{
    // The stack is the only record of the open task, so closing the sheet by any route also clears
    // the selection. A missing sheet or a state of another type gives no task.
    if (const SheetEntry *entry = m_sheets->find(TaskDetailSheets::taskDetailKind)) {
        if (const auto *state = entry->state<TaskDetailSheets::TaskDetailState>())
            return state->task;
    }
    return std::nullopt;
}

bool MainWindowModel::selectedTaskAllowsRestore() const
{
    const SheetEntry *entry = m_sheets->find(TaskDetailSheets::taskDetailKind);
    const auto *state = entry ? entry->state<TaskDetailSheets::TaskDetailState>() : nullptr;
    return state && state->allowsRestore;
}

void MainWindowModel::openTask(const TodayTask &task, bool allowsRestore)
{
    m_sheets->present(TaskDetailSheets::taskDetail(task, allowsRestore));
}

void MainWindowModel::closeTaskDetail()
{
    m_sheets->dismiss(TaskDetailSheets::taskDetailKind);
}

bool MainWindowModel::isCreatingTask() const
{
    return m_sheets->contains(TaskSheets::createTaskKind);
}

void MainWindowModel::setCreatingTask(bool creating, int weekdayIndex)
{
    if (creating)
        m_sheets->present(TaskSheets::createTask(weekdayIndex));
    else
        m_sheets->dismiss(TaskSheets::createTaskKind);
}

int MainWindowModel::createWeekdayIndex() const
{
    const SheetEntry *entry = m_sheets->find(TaskSheets::createTaskKind);
    const auto *state = entry ? entry->state<TaskSheets::CreateTaskState>() : nullptr;
    // The open sheet's index wins over the stored one. After setCreateWeekdayIndex(3) and
    // setCreatingTask(true, 5) this gives 5, and 3 again once the sheet is closed.
    return state ? state->weekdayIndex : m_createWeekdayIndex;
}

void MainWindowModel::setCreateWeekdayIndex(int weekdayIndex)
{
    // Kept for when no sheet is open; in that case nothing is signalled.
    m_createWeekdayIndex = weekdayIndex;
    if (m_sheets->contains(TaskSheets::createTaskKind))
        m_sheets->present(TaskSheets::createTask(weekdayIndex));
}

void MainWindowModel::setTaskSearchPresented(bool presented)
{
    if (m_isTaskSearchPresented == presented)
        return;
    m_isTaskSearchPresented = presented;
    emitChanged();
}

bool MainWindowModel::isCreatingProject() const
{
    return m_sheets->contains(ProjectSheets::createProjectKind);
}

void MainWindowModel::setCreatingProject(bool creating)
{
    // Asking again for an open sheet leaves it as it is.
    if (creating == isCreatingProject())
        return;
    if (creating)
        m_sheets->present(ProjectSheets::createProject());
    else
        m_sheets->dismiss(ProjectSheets::createProjectKind);
}

void MainWindowModel::setShowingProjectDetail(bool showing)
{
    if (m_isShowingProjectDetail == showing)
        return;
    // This flag is not in the sheet stack, so the setter has to send the signal itself.
    m_isShowingProjectDetail = showing;
    emitChanged();
}

void MainWindowModel::setShowingProfileDetail(bool showing)
{
    if (m_isShowingProfileDetail == showing)
        return;
    m_isShowingProfileDetail = showing;
    emitChanged();
}

std::optional<AccountProject> MainWindowModel::selectedProject() const
{
    if (const SheetEntry *entry = m_sheets->find(ProjectSheets::projectDetailKind)) {
        if (const auto *state = entry->state<ProjectSheets::ProjectDetailState>())
            return state->project;
    }
    return std::nullopt;
}

void MainWindowModel::setSelectedProject(const std::optional<AccountProject> &project)
{
    if (project)
        m_sheets->present(ProjectSheets::projectDetail(*project));
    else
        m_sheets->dismiss(ProjectSheets::projectDetailKind);
}

QString MainWindowModel::notificationOpenError() const
{
    const SheetEntry *entry = m_sheets->find(ShellSheets::alertKind);
    const auto *state = entry ? entry->state<ShellSheets::AlertState>() : nullptr;
    // Empty also when there is no alert; showsNotificationOpenError tells whether one is up.
    return state ? state->message : QString();
}

bool MainWindowModel::showsNotificationOpenError() const
{
    return m_sheets->contains(ShellSheets::alertKind);
}

void MainWindowModel::showNotificationOpenError(const QString &message)
{
    m_sheets->present(ShellSheets::alert(message));
}

void MainWindowModel::dismissNotificationOpenError()
{
    m_sheets->dismiss(ShellSheets::alertKind);
}

void MainWindowModel::signOut()
{
    // Only the session is cleared here; the tab is settled by storeChanged if the allowed tabs
    // change with it.
    if (m_store)
        m_store->clearSession();
}
