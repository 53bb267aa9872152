#include "TodayViewModel.h"

#include "HomeLists.h"
#include "MainWindowNotifications.h"
#include "NoticeBoard.h"
#include "SessionPermissions.h"
#include "SessionStore.h"

namespace {

QCoro::Task<void> awaitActivation(QPointer<SessionStore> store)
{
    try {
        if (store)
            co_await store->handleAppActivation();
    } catch (...) { }
}

QCoro::Task<void> awaitActivationAndStamp(QPointer<SessionStore> store)
{
    try {
        if (store)
            co_await store->handleAppActivation();
        if (store)
            co_await store->checkCollaborationStamp();
    } catch (...) { }
}

} // namespace

TodayViewModel::TodayViewModel(SessionStore *store, const Clock &clock,
                               std::optional<NotificationServices> notifications, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
    , m_projectFilter(HomeLists::allFilter)
    , m_taskFilter(HomeLists::allFilter)
{
    connect(store, &SessionStore::changed, this, &TodayViewModel::storeChanged);
    m_seenAllowedTabs = store->permissions().allowedTabs();
    m_seenProjectFilterTitles = HomeLists(homeListInputs(), m_clock).projectFilterTitles();
    m_seenSource = store->source();
    settleTab();
    startStoreWatches();
    if (notifications) {
        m_notifications = new MainWindowNotifications(this, *notifications, this);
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
    return m_store && m_store->permissions().allowsTab(tab);
}

void TodayViewModel::setTab(AppTab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    tabDidChange(tab);
    emit tabChanged(tab);
    emitChanged();
}

void TodayViewModel::tabDidChange(AppTab tab)
{
    if (tab != AppTab::Tasks) {
        m_isCreatingTask = false;
        m_isTaskSearchPresented = false;
    }
    if (tab != AppTab::Profile)
        m_isShowingProfileDetail = false;
    if (tab != AppTab::Projects) {
        m_isCreatingProject = false;
        m_isShowingProjectDetail = false;
        m_selectedProject.reset();
    }
}

void TodayViewModel::settleTab()
{
    if (!m_store)
        return;
    const QList<AppTab> allowed = m_store->permissions().allowedTabs();
    if (!m_store->permissions().allowsTab(m_tab) && !allowed.isEmpty())
        setTab(allowed.first());
}

void TodayViewModel::storeChanged()
{
    if (!m_store)
        return;
    const QList<AppTab> allowed = m_store->permissions().allowedTabs();
    if (allowed != m_seenAllowedTabs) {
        m_seenAllowedTabs = allowed;
        settleTab();
    }
    const QStringList titles = HomeLists(homeListInputs(), m_clock).projectFilterTitles();
    if (titles != m_seenProjectFilterTitles) {
        m_seenProjectFilterTitles = titles;
        m_projectFilter = HomeLists::settledProjectFilter(m_projectFilter, titles);
    }
    if (m_seenSource != m_store->source()) {
        m_seenSource = m_store->source();
        startStoreWatches();
    }
    emitChanged();
}

void TodayViewModel::startStoreWatches()
{
    if (!m_store)
        return;
    m_store->startWatches();
    awaitActivation(m_store);
}

void TodayViewModel::sceneDidBecomeActive()
{
    if (m_notifications)
        m_notifications->sceneDidBecomeActive();
    else
        awaitActivationAndStamp(m_store);
}

void TodayViewModel::setProjectFilter(const QString &filter)
{
    if (m_projectFilter == filter)
        return;
    m_projectFilter = filter;
    emitChanged();
}

void TodayViewModel::setTaskFilter(const QString &filter)
{
    if (m_taskFilter == filter)
        return;
    m_taskFilter = filter;
    emitChanged();
}

void TodayViewModel::setSelectedHomeProjectId(const QString &id)
{
    if (m_selectedHomeProjectId == id)
        return;
    m_selectedHomeProjectId = id;
    emitChanged();
}

void TodayViewModel::toggleHomeProject(const QString &id)
{
    const QString active = HomeLists(homeListInputs(), m_clock).activeHomeProjectId();
    setSelectedHomeProjectId(active == id ? QString() : id);
}

void TodayViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emitChanged();
}

HomeListInputs TodayViewModel::homeListInputs() const
{
    HomeListInputs inputs;
    if (m_store)
        inputs = HomeListInputs::fromStore(*m_store);
    inputs.projectFilter = m_projectFilter;
    inputs.taskFilter = m_taskFilter;
    inputs.selectedHomeProjectId = m_selectedHomeProjectId;
    inputs.searchText = m_searchText;
    return inputs;
}

void TodayViewModel::openTask(const TodayTask &task, bool allowsRestore)
{
    m_selectedTaskAllowsRestore = allowsRestore;
    m_selectedTask = task;
    emitChanged();
}

void TodayViewModel::closeTaskDetail()
{
    m_selectedTask.reset();
    m_selectedTaskAllowsRestore = false;
    emitChanged();
}

void TodayViewModel::setCreatingTask(bool creating)
{
    if (m_isCreatingTask == creating)
        return;
    m_isCreatingTask = creating;
    emitChanged();
}

void TodayViewModel::setTaskSearchPresented(bool presented)
{
    if (m_isTaskSearchPresented == presented)
        return;
    m_isTaskSearchPresented = presented;
    emitChanged();
}

void TodayViewModel::setCreatingProject(bool creating)
{
    if (m_isCreatingProject == creating)
        return;
    m_isCreatingProject = creating;
    emitChanged();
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

void TodayViewModel::setSelectedProject(const std::optional<AccountProject> &project)
{
    m_selectedProject = project;
    emitChanged();
}

void TodayViewModel::showNotificationOpenError(const QString &message)
{
    m_notificationOpenError = message;
    m_showsNotificationOpenError = true;
    emitChanged();
}

void TodayViewModel::dismissNotificationOpenError()
{
    if (!m_showsNotificationOpenError)
        return;
    m_showsNotificationOpenError = false;
    emitChanged();
}

void TodayViewModel::signOut()
{
    if (m_store)
        m_store->clearSession();
}

QCoro::Task<void> TodayViewModel::refreshHome()
{
    QPointer<SessionStore> store = m_store;
    if (!store || store->source() != SessionSource::Account)
        co_return;
    store->setTaskCursor(std::nullopt);
    co_await store->requestRefresh(true, true);
}
