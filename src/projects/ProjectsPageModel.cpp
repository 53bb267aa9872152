/*
 * Turns the session store's projects into the lists, figures and selection a page draws, and hands
 * opening, creating and deleting on to the sheets and two helper models. A store signal runs
 * readStore, which rebuilds the derived lists from one visible list; relist then narrows the
 * ordered list to the current filter. The selection is a set of ids kept apart from those lists,
 * so selectedListedIds picks out the ones currently listed. Deletion and archive share one write
 * guard, which both resets advance before they clear state.
 */
#include "ProjectsPageModel.h"

#include "DetachedTask.h"
#include "ProjectArchiveModel.h"
#include "ProjectDeletion.h"
#include "ProjectSheets.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "SheetStack.h"

ProjectsPageModel::ProjectsPageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_store(context.store)
    , m_deletion(new ProjectDeletion(
          context.store, m_guard, [this](const QStringList &ids) { deletionEnded(ids); }, this))
    , m_archive(new ProjectArchiveModel(
          context.store, m_guard, [this](const AccountProject &project) { openProject(project); },
          this))
{
    connect(m_deletion, &ProjectDeletion::changed, this, &ProjectsPageModel::changed);
    connect(m_archive, &ProjectArchiveModel::changed, this, &ProjectsPageModel::changed);
    if (m_store) {
        m_accountGeneration = m_store->authenticationGeneration();
        connect(m_store, &SessionStore::changed, this, [this] {
            // The account check comes before readStore, so projects created under the former
            // account have left m_createdProjects before the visible list is built from it.
            if (m_store && m_store->authenticationGeneration() != m_accountGeneration)
                accountChanged();
            readStore();
            emit changed();
        });
    }
    if (m_context.sheets) {
        connect(m_context.sheets, &SheetStack::changed, this, &ProjectsPageModel::sheetsChanged);
        // Records what the sheets show now, so sheetsChanged can tell a change of these two from a
        // signal about some other sheet.
        m_shownProjectId = selectedProjectId();
        m_shownCreating = m_context.sheets->contains(ProjectSheets::createProjectKind);
    }
    readStore();
}

ProjectsPageModel::~ProjectsPageModel() = default;

void ProjectsPageModel::resetToDefaults()
{
    // Writes still in flight belong to the page as it was.
    m_guard.advance();
    m_filter = ProjectBoardRules::allFilter;
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    m_deletion->reset();
    m_archive->reset();
    // The visible projects are untouched by a reset, so narrowing them again is enough and the
    // store need not be read.
    relist();
    emit changed();
}

// Keeps the chosen filter and emits nothing; the caller reads the store and emits afterwards. It
// dereferences m_store, which the caller has tested.
void ProjectsPageModel::accountChanged()
{
    m_accountGeneration = m_store->authenticationGeneration();
    m_guard.advance();
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    m_createdProjects.clear();
    m_deletion->reset();
    m_archive->reset();
}

bool ProjectsPageModel::isSignedIn() const
{
    return m_store && m_store->isSignedIn();
}

bool ProjectsPageModel::canCreate() const
{
    return m_store && m_store->account() && m_store->account()->isSuper;
}

bool ProjectsPageModel::showsPlaceholders() const
{
    return m_store && m_store->isLoadingTasks() && m_visible.isEmpty();
}

// Rebuilds in order of dependence: m_visible first, the figures and ordered lists from it, and
// m_listed last through relist. Without a store the visible list is empty and the rest follows
// from that. Emits nothing itself.
void ProjectsPageModel::readStore()
{
    if (!m_store) {
        m_visible.clear();
    } else {
        const std::optional<KelvraAccount> &account = m_store->account();
        m_visible = ProjectBoardRules::visibleProjects(
            m_store->permissions().canSeeProjects(), account ? &*account : nullptr,
            m_store->remoteProjects(), m_createdProjects);
    }
    m_overview = ProjectBoardRules::overview(m_visible, clock());
    m_cycleRows = ProjectBoardRules::cycleRows(m_visible, clock());
    m_archived = ProjectBoardRules::projectsMatchingFilter(m_visible, ProjectBoardRules::allFilter,
                                                           true, clock());
    // Sorted once per change of the store; a chip only narrows it.
    m_allInOrder = ProjectBoardRules::projectsMatchingFilter(
        m_visible, ProjectBoardRules::allFilter, false, clock());
    relist();
}

void ProjectsPageModel::relist()
{
    m_listed = ProjectBoardRules::narrowToFilter(m_allInOrder, m_filter);
}

// A new filter ends select mode and drops the selection, which may hold projects the new list
// leaves out. Choosing the current filter again returns early and keeps both.
void ProjectsPageModel::setSelectedFilter(const QString &filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    relist();
    emit changed();
}

void ProjectsPageModel::openProject(const AccountProject &project)
{
    // In select mode a click marks the card instead of opening it. The archive model's callback
    // lands here too.
    if (m_selecting) {
        toggleSelection(project.id);
        return;
    }
    if (m_context.sheets)
        m_context.sheets->present(ProjectSheets::projectDetail(project));
}

void ProjectsPageModel::beginCreatingProject()
{
    if (!canCreate() || m_deletion->isDeleting())
        return;
    if (m_context.sheets)
        m_context.sheets->present(ProjectSheets::createProject());
}

std::optional<QString> ProjectsPageModel::selectedProjectId() const
{
    if (!m_context.sheets)
        return std::nullopt;
    const SheetEntry *entry = m_context.sheets->find(ProjectSheets::projectDetailKind);
    return entry ? std::optional<QString>(entry->id) : std::nullopt;
}

void ProjectsPageModel::sheetsChanged()
{
    const std::optional<QString> shown = selectedProjectId();
    const bool creating = m_context.sheets->contains(ProjectSheets::createProjectKind);
    if (shown == m_shownProjectId && creating == m_shownCreating)
        return;
    m_shownProjectId = shown;
    m_shownCreating = creating;
    const bool showing = shown.has_value() || creating;
    // Signals when the page goes from covered to uncovered or back, not when one sheet replaces
    // another. Moving from project A's detail to project B's updates the stored id, but something
    // shows before and after, so nothing is emitted.
    if (showing == m_isShowingDetail)
        return;
    m_isShowingDetail = showing;
    emit changed();
}

void ProjectsPageModel::setSelecting(bool selecting)
{
    if (m_selecting == selecting)
        return;
    m_selecting = selecting;
    emit changed();
}

void ProjectsPageModel::toggleSelection(const QString &id)
{
    if (m_deletion->isDeleting())
        return;
    if (!m_selectedIds.remove(id))
        m_selectedIds.insert(id);
    emit changed();
}

// Follows the order of the listed cards, not of the set. With a, b and c selected and the list
// holding c then a, the result is c, a.
QStringList ProjectsPageModel::selectedListedIds() const
{
    QStringList ids;
    for (const AccountProject &project : m_listed) {
        if (m_selectedIds.contains(project.id))
            ids << project.id;
    }
    return ids;
}

bool ProjectsPageModel::allListedSelected() const
{
    return !m_listed.isEmpty() && selectedListedIds().size() == m_listed.size();
}

void ProjectsPageModel::toggleSelectAll()
{
    // Decided once before the loop, since removing the first id would turn the test false and put
    // the rest back. With two of three listed projects selected, all three become selected; the
    // next call removes all three. Selected ids outside the list stay as they are.
    const bool all = allListedSelected();
    for (const AccountProject &project : std::as_const(m_listed)) {
        if (all)
            m_selectedIds.remove(project.id);
        else
            m_selectedIds.insert(project.id);
    }
    emit changed();
}

void ProjectsPageModel::setPendingBatchDelete(bool pending)
{
    // Asked for only with something chosen and nothing running; dismissed only while idle.
    if (pending
        && (selectedListedIds().isEmpty() || m_deletion->isDeleting() || !m_store
            || !m_store->permissions().canDeleteProjects()))
        return;
    if (!pending && m_deletion->isDeleting())
        return;
    if (m_pendingBatchDelete == pending)
        return;
    m_pendingBatchDelete = pending;
    emit changed();
}

void ProjectsPageModel::confirmBatchDelete(const QStringList &ids)
{
    // The dialog has dropped the pending flag as it closed; the ids it showed are the ones.
    if (ids.isEmpty() || m_deletion->isDeleting())
        return;
    // Runs detached, so this may return before the deletion ends; deletionEnded is the callback
    // that ProjectDeletion was given for the result.
    runDetached(m_deletion->deleteProjects(ids), "ProjectsPage: batch delete");
}

void ProjectsPageModel::deletionEnded(const QStringList &deleted)
{
    m_pendingBatchDelete = false;
    if (deleted.isEmpty())
        return;
    ProjectBoardRules::removeDeletedProjects(m_createdProjects, deleted);
    for (const QString &id : deleted)
        m_selectedIds.remove(id);
    // Closes the detail sheet of a project that is gone. A value here also means m_context.sheets
    // is set, since selectedProjectId returns nothing without it.
    if (const std::optional<QString> shown = selectedProjectId(); shown && deleted.contains(*shown))
        m_context.sheets->dismiss(ProjectSheets::projectDetailKind, *shown);
    readStore();
}

// Holds the store in a local QPointer and touches no member once suspended, so this coroutine does
// not need the page to outlive the request.
QCoro::Task<void> ProjectsPageModel::refresh()
{
    QPointer<SessionStore> store = m_store;
    if (!store || store->source() != SessionSource::Account)
        co_return;
    co_await store->requestFullRefresh();
}
