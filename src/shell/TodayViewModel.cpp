/*
 * Keeps the main window's selected tab and a few page flags, and turns calls from the view into
 * sheets on the sheet stack. What a sheet shows (the task in detail, the weekday of a new task,
 * the selected project, the alert text) is read back from the stack's entry, so the stack decides
 * what is open. The store's change signal runs storeChanged, which rechecks the allowed tabs and
 * the session source; sheet and notice board changes go straight out as changed. Without a store
 * no tab is allowed and the calls that need one do nothing.
 */
#include "TodayViewModel.h"
#include "DetachedTask.h"
#include "SessionWatches.h"

#include "MainWindowNotifications.h"
#include "NoticeBoard.h"
#include "PageRegistry.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "SheetStack.h"
#include "ShellPages.h"
#include "ShellSheets.h"
#include "TaskDetailSheets.h"
#include "TaskSheets.h"

namespace {

QCoro::Task<void> awaitActivation(QPointer<SessionStore> store)
{
    // Callers drop the returned task, so a failure has to end here in the log; nobody else would
    // receive it.
    try {
        if (store)
            co_await store->watches().handleAppActivation();
    } catch (...) {
        logDroppedFailure("TodayViewModel: awaitActivation");
    }
}

QCoro::Task<void> awaitActivationAndStamp(QPointer<SessionStore> store)
{
    try {
        if (store)
            co_await store->watches().handleAppActivation();
        // The store is tested again because it can be destroyed while the first call is suspended;
        // the QPointer is null then. The stamp check runs after the activation has finished, and
        // is skipped if that throws.
        if (store)
            co_await store->watches().checkCollaborationStamp();
    } catch (...) {
        logDroppedFailure("TodayViewModel: awaitActivationAndStamp");
    }
}

} // namespace

TodayViewModel::TodayViewModel(SessionStore *store, const Clock &clock,
                               std::optional<NotificationServices> notifications, QObject *parent,
                               const PageRegistry *pages)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_pages(pages ? *pages : ShellPages::registry())
    , m_sheets(new SheetStack(this))
{
    connect(store, &SessionStore::changed, this, &TodayViewModel::storeChanged);
    connect(m_sheets, &SheetStack::changed, this, &TodayViewModel::emitChanged);
    // Both seen values are recorded before the first settling, so that the first store change is
    // compared with the state at construction and does not restart the watches without a new
    // source.
    m_seenAllowedTabs = allowedTabs();
    m_seenSource = store->source();
    settleTab();
    startStoreWatches();
    // The notifications are optional, and so is their board; without them there is no notice dot
    // and activation goes directly to the store's watches.
    if (notifications) {
        m_notifications = new MainWindowNotifications(this, store, *notifications, this);
        if (notifications->board)
            connect(notifications->board, &NoticeBoard::revisionChanged, this,
                    &TodayViewModel::emitChanged);
    }
}

bool TodayViewModel::showsNoticeDot() const
{
    return m_notifications && m_notifications->showsNoticeDot();
}

TodayViewModel::~TodayViewModel() = default;

void TodayViewModel::emitChanged()
{
    emit changed();
}

bool TodayViewModel::allowsTab(AppTab tab) const
{
    // A tab with no page in the registry is refused, just like one whose module the session's
    // permissions exclude.
    const PageDescriptor *page = m_pages.page(tab);
    return m_store && page && m_store->permissions().allowsModule(page->module);
}

QList<AppTab> TodayViewModel::allowedTabs() const
{
    QList<AppTab> tabs;
    if (!m_store)
        return tabs;
    // The result keeps the registry's page order, which settleTab relies on when it takes the
    // first entry.
    for (const PageDescriptor *page : m_pages.pages()) {
        if (m_store->permissions().allowsModule(page->module))
            tabs << page->tab;
    }
    return tabs;
}

bool TodayViewModel::showsFinance() const
{
    return m_store && m_store->permissions().canSeeFinance();
}

void TodayViewModel::setTab(AppTab tab)
{
    if (m_tab == tab)
        return;
    // The tab is stored and the state of the page left is reset before either signal goes out, so
    // listeners to tabChanged already see the new state. Selecting the current tab again returns
    // above and resets nothing.
    m_tab = tab;
    tabDidChange(tab);
    emit tabChanged(tab);
    emitChanged();
}

void TodayViewModel::tabDidChange(AppTab tab)
{
    // Each flag belongs to one page and falls when another tab is selected: going from Tasks to
    // Projects ends the task search but leaves the project detail flag as it is.
    if (tab != AppTab::Tasks)
        m_isTaskSearchPresented = false;
    if (tab != AppTab::Profile)
        m_isShowingProfileDetail = false;
    if (tab != AppTab::Projects)
        m_isShowingProjectDetail = false;
    // The sheets of the page left close with it; the task detail stays.
    m_sheets->pageChanged(tab);
}

void TodayViewModel::settleTab()
{
    if (!m_store)
        return;
    // Moves away from a tab that is no longer allowed, to the first allowed one. With an empty
    // list the tab stays as it is, since there is nothing to move to.
    const QList<AppTab> allowed = allowedTabs();
    if (!allowsTab(m_tab) && !allowed.isEmpty())
        setTab(allowed.first());
}

void TodayViewModel::storeChanged()
{
    if (!m_store)
        return;
    // The tab is settled again only when the allowed list differs from the last one seen, so
    // ordinary store changes do not touch the selection.
    const QList<AppTab> allowed = allowedTabs();
    if (allowed != m_seenAllowedTabs) {
        m_seenAllowedTabs = allowed;
        settleTab();
    }
    // The watches follow the session source: a new source starts them again, any other change
    // leaves them running.
    if (m_seenSource != m_store->source()) {
        m_seenSource = m_store->source();
        startStoreWatches();
    }
    // Sent for every store change, even if tabs and source are the same, because views also read
    // other store data. When settling has switched the tab, setTab has already sent one of its
    // own.
    emitChanged();
}

void TodayViewModel::startStoreWatches()
{
    if (!m_store)
        return;
    m_store->watches().startWatches();
    awaitActivation(m_store);
}

void TodayViewModel::sceneDidBecomeActive()
{
    // With notifications present they take over the whole activation; otherwise the store is
    // activated and then its collaboration stamp checked.
    if (m_notifications)
        m_notifications->sceneDidBecomeActive();
    else
        awaitActivationAndStamp(m_store);
}

PageContext TodayViewModel::pageContext()
{
    PageContext context;
    context.store = m_store;
    context.clock = &m_clock;
    context.sheets = m_sheets;
    // The callback may be kept by a page longer than this object lives; the QPointer then makes it
    // do nothing.
    QPointer<TodayViewModel> self = this;
    context.openTask = [self](const TodayTask &task, bool allowsRestore) {
        if (self)
            self->openTask(task, allowsRestore);
    };
    return context;
}

std::optional<TodayTask> TodayViewModel::selectedTask() const
{
    // Empty when no task detail is open, and also when the entry carries a state of another type.
    if (const SheetEntry *entry = m_sheets->find(TaskDetailSheets::taskDetailKind)) {
        if (const auto *state = entry->state<TaskDetailSheets::TaskDetailState>())
            return state->task;
    }
    return std::nullopt;
}

bool TodayViewModel::selectedTaskAllowsRestore() const
{
    const SheetEntry *entry = m_sheets->find(TaskDetailSheets::taskDetailKind);
    const auto *state = entry ? entry->state<TaskDetailSheets::TaskDetailState>() : nullptr;
    return state && state->allowsRestore;
}

void TodayViewModel::openTask(const TodayTask &task, bool allowsRestore)
{
    m_sheets->present(TaskDetailSheets::taskDetail(task, allowsRestore));
}

void TodayViewModel::closeTaskDetail()
{
    m_sheets->dismiss(TaskDetailSheets::taskDetailKind);
}

bool TodayViewModel::isCreatingTask() const
{
    return m_sheets->contains(TaskSheets::createTaskKind);
}

void TodayViewModel::setCreatingTask(bool creating, int weekdayIndex)
{
    if (creating)
        m_sheets->present(TaskSheets::createTask(weekdayIndex));
    else
        m_sheets->dismiss(TaskSheets::createTaskKind);
}

int TodayViewModel::createWeekdayIndex() const
{
    const SheetEntry *entry = m_sheets->find(TaskSheets::createTaskKind);
    const auto *state = entry ? entry->state<TaskSheets::CreateTaskState>() : nullptr;
    // An open sheet's own index wins. The stored one answers only while no create sheet with such
    // a state is found.
    return state ? state->weekdayIndex : m_createWeekdayIndex;
}

void TodayViewModel::setCreateWeekdayIndex(int weekdayIndex)
{
    // The index is stored for later, and an open create sheet is presented anew with it, because
    // the getter would otherwise go on answering with the sheet's old index. Without an open
    // sheet, no change is signalled here.
    m_createWeekdayIndex = weekdayIndex;
    if (m_sheets->contains(TaskSheets::createTaskKind))
        m_sheets->present(TaskSheets::createTask(weekdayIndex));
}

void TodayViewModel::setTaskSearchPresented(bool presented)
{
    if (m_isTaskSearchPresented == presented)
        return;
    m_isTaskSearchPresented = presented;
    emitChanged();
}

bool TodayViewModel::isCreatingProject() const
{
    return m_sheets->contains(ShellSheets::createProjectKind);
}

void TodayViewModel::setCreatingProject(bool creating)
{
    // Asking for the state that already holds leaves the sheet stack alone, so an open create
    // sheet is not presented a second time.
    if (creating == isCreatingProject())
        return;
    if (creating)
        m_sheets->present(ShellSheets::createProject());
    else
        m_sheets->dismiss(ShellSheets::createProjectKind);
}

void TodayViewModel::setShowingProjectDetail(bool showing)
{
    if (m_isShowingProjectDetail == showing)
        return;
    m_isShowingProjectDetail = showing;
    emitChanged();
}

void TodayViewModel::setShowingProfileDetail(bool showing)
{
    if (m_isShowingProfileDetail == showing)
        return;
    m_isShowingProfileDetail = showing;
    emitChanged();
}

std::optional<AccountProject> TodayViewModel::selectedProject() const
{
    if (const SheetEntry *entry = m_sheets->find(ShellSheets::projectDetailKind)) {
        if (const auto *state = entry->state<ShellSheets::ProjectDetailState>())
            return state->project;
    }
    return std::nullopt;
}

void TodayViewModel::setSelectedProject(const std::optional<AccountProject> &project)
{
    // There is no comparison with the project now shown: a value is presented each time, and an
    // empty optional closes the detail.
    if (project)
        m_sheets->present(ShellSheets::projectDetail(*project));
    else
        m_sheets->dismiss(ShellSheets::projectDetailKind);
}

QString TodayViewModel::notificationOpenError() const
{
    const SheetEntry *entry = m_sheets->find(ShellSheets::alertKind);
    const auto *state = entry ? entry->state<ShellSheets::AlertState>() : nullptr;
    return state ? state->message : QString();
}

bool TodayViewModel::showsNotificationOpenError() const
{
    return m_sheets->contains(ShellSheets::alertKind);
}

void TodayViewModel::showNotificationOpenError(const QString &message)
{
    m_sheets->present(ShellSheets::alert(message));
}

void TodayViewModel::dismissNotificationOpenError()
{
    m_sheets->dismiss(ShellSheets::alertKind);
}

void TodayViewModel::signOut()
{
    if (m_store)
        m_store->clearSession();
}
