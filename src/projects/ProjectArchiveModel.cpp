/*
 * Holds the archive panel's state and runs its two writes, resuming and deleting, one at a time.
 * Both take a ticket from the page's guard, mark the project through begin(), wait for the store
 * and touch the state again only if the ticket still holds. Each change of state is followed by
 * changed().
 */
#include "ProjectArchiveModel.h"

#include "PageWriteGuard.h"
#include "ProjectOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

// The guard is kept by reference, so its owner must outlive this model.
ProjectArchiveModel::ProjectArchiveModel(SessionStore *store, const PageWriteGuard &guard,
                                         OpenProject open, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_guard(guard)
    , m_open(std::move(open))
{ }

void ProjectArchiveModel::show()
{
    if (m_shown)
        return;
    // The panel starts afresh each time it opens.
    m_shown = true;
    m_hint.clear();
    m_pendingDelete.reset();
    emit changed();
}

void ProjectArchiveModel::close()
{
    if (!m_shown || !canClose())
        return;
    m_shown = false;
    m_pendingDelete.reset();
    emit changed();
}

// The archive is hidden and the change signalled before the detail opens, so the two are not shown
// together.
void ProjectArchiveModel::openProject(const AccountProject &project)
{
    if (m_workingId)
        return;
    m_shown = false;
    emit changed();
    if (m_open)
        m_open(project);
}

bool ProjectArchiveModel::canResume(const AccountProject &project) const
{
    return m_store && m_store->projects().canEditProject(project);
}

bool ProjectArchiveModel::canDelete() const
{
    return m_store && m_store->permissions().canDeleteProjects();
}

// Clears the last failure along with marking the project, so an old message does not stand beside
// a new attempt.
void ProjectArchiveModel::begin(const QString &id)
{
    m_workingId = id;
    m_hint.clear();
    emit changed();
}

// The project is taken by value, because a reference could dangle once the coroutine is suspended.
QCoro::Task<void> ProjectArchiveModel::resumeCooperation(AccountProject project)
{
    if (m_workingId || !canResume(project))
        co_return;
    QPointer<ProjectArchiveModel> self(this);
    QPointer<SessionStore> store = m_store;
    const PageWriteGuard::Ticket ticket = m_guard.ticket(store->authenticationGeneration());
    begin(project.id);
    const Outcome<void> outcome
        = co_await settle(store->projects().resumeProjectCooperation(project.id));
    // self is tested first, since m_guard is reached through this object. If the page advanced
    // from epoch 4 to 5 meanwhile, the ticket no longer holds and nothing is changed, not even
    // m_workingId; reset() is what clears that.
    if (!self || !store || !m_guard.holds(ticket, store->authenticationGeneration()))
        co_return;
    if (!outcome.succeeded())
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    m_workingId.reset();
    emit changed();
}

void ProjectArchiveModel::requestDelete(const AccountProject &project)
{
    m_pendingDelete = project;
    emit changed();
}

// Stays silent when nothing is pending, so it can be called again after a confirmation.
void ProjectArchiveModel::cancelDelete()
{
    if (!m_pendingDelete)
        return;
    m_pendingDelete.reset();
    emit changed();
}

// The id comes by value because the pending project is cleared before the id is used. The dialog
// therefore goes even if the deletion is then refused.
QCoro::Task<void> ProjectArchiveModel::confirmDelete(QString projectId)
{
    // The dialog goes as its button is pressed.
    m_pendingDelete.reset();
    emit changed();
    if (projectId.isEmpty() || m_workingId || !canDelete())
        co_return;
    QPointer<ProjectArchiveModel> self(this);
    QPointer<SessionStore> store = m_store;
    const PageWriteGuard::Ticket ticket = m_guard.ticket(store->authenticationGeneration());
    begin(projectId);
    const Outcome<void> outcome
        = co_await settle(store->projects().moveProjectsToTrash({projectId}));
    if (!self || !store || !m_guard.holds(ticket, store->authenticationGeneration()))
        co_return;
    if (!outcome.succeeded())
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    m_workingId.reset();
    emit changed();
}

// Does not stop a running write, it only drops the mark. The guard is const here, so its owner has
// to advance it for that write to go stale.
void ProjectArchiveModel::reset()
{
    m_shown = false;
    m_workingId.reset();
    m_hint.clear();
    m_pendingDelete.reset();
    emit changed();
}
