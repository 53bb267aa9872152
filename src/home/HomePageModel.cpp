/*
 * Holds the page's own choices (two filters, the selected project, the search text) and joins them
 * with the store's data into the inputs the lists are worked out from. A store change, or a setter
 * given a new value, ends in changed(), on which the page renders. The tasks stay in the store and
 * are reached by position and revision.
 */
#include "HomePageModel.h"

#include "HomeLists.h"
#include "PageContext.h"
#include "SessionStore.h"
#include "TaskReads.h"

HomePageModel::HomePageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_store(context.store)
    , m_clock(*context.clock)
    , m_openTask(context.openTask)
    , m_projectFilter(HomeLists::allFilter)
    , m_taskFilter(HomeLists::allFilter)
{
    if (m_store)
        connect(m_store, &SessionStore::changed, this, &HomePageModel::storeChanged);
    // Remembered from the start, so the first store change is compared with real titles.
    m_seenProjectFilterTitles = HomeLists(homeListInputs(), m_clock).projectFilterTitles();
}

bool HomePageModel::isSignedIn() const
{
    return m_store && m_store->isSignedIn();
}

std::optional<KelvraAccount> HomePageModel::account() const
{
    return m_store ? m_store->account() : std::nullopt;
}

bool HomePageModel::showsWriteBusy() const
{
    return m_store && m_store->showsWriteBusy();
}

bool HomePageModel::hasHomeProjects() const
{
    return m_store && !m_store->taskReads().homeProjects().isEmpty();
}

void HomePageModel::storeChanged()
{
    const QStringList titles = HomeLists(homeListInputs(), m_clock).projectFilterTitles();
    if (titles != m_seenProjectFilterTitles) {
        m_seenProjectFilterTitles = titles;
        // Settled before changed() goes out, so listeners read a filter that fits the new titles.
        m_projectFilter = HomeLists::settledProjectFilter(m_projectFilter, titles);
    }
    emit changed();
}

void HomePageModel::setProjectFilter(const QString &filter)
{
    if (m_projectFilter == filter)
        return;
    m_projectFilter = filter;
    emit changed();
}

void HomePageModel::setTaskFilter(const QString &filter)
{
    if (m_taskFilter == filter)
        return;
    m_taskFilter = filter;
    emit changed();
}

void HomePageModel::setSelectedHomeProjectId(const QString &id)
{
    if (m_selectedHomeProjectId == id)
        return;
    m_selectedHomeProjectId = id;
    emit changed();
}

void HomePageModel::toggleHomeProject(const QString &id)
{
    // Compares with the worked-out active project, which can differ from the stored id. With A
    // active, A clears the choice and B replaces it.
    const QString active = HomeLists(homeListInputs(), m_clock).activeHomeProjectId();
    setSelectedHomeProjectId(active == id ? QString() : id);
}

void HomePageModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit changed();
}

HomeListInputs HomePageModel::homeListInputs() const
{
    HomeListInputs inputs;
    if (m_store)
        inputs = HomeListInputs::fromStore(*m_store);
    // Set with or without a store, so the choices reach the lists either way.
    inputs.projectFilter = m_projectFilter;
    inputs.taskFilter = m_taskFilter;
    inputs.selectedHomeProjectId = m_selectedHomeProjectId;
    inputs.searchText = m_searchText;
    return inputs;
}

const TodayTask *HomePageModel::todayTask(qsizetype row, quint64 revision) const
{
    // A position holds for one revision only; in another, the same row could be a different task.
    if (!m_store || row < 0 || m_store->taskReads().todayEdits().revision() != revision)
        return nullptr;
    const TaskRows &tasks = m_store->taskReads().todayTasks();
    return row < tasks.size() ? &tasks.at(row) : nullptr;
}

void HomePageModel::openTask(const TodayTask &task)
{
    if (m_openTask)
        m_openTask(task, false);
}

QCoro::Task<void> HomePageModel::refresh()
{
    // The coroutine holds its own guarded pointer and does not touch the model once the wait
    // begins.
    QPointer<SessionStore> store = m_store;
    if (!store || store->source() != SessionSource::Account)
        co_return;
    co_await store->requestFullRefresh();
}
