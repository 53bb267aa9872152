/*
 * Runs the deletion of projects from request to result. requestDelete holds the project and shows
 * the confirmation, confirm hides it and starts deleteProjects, and that coroutine waits for the
 * store and then reports through the callback and changed(). m_isDeleting shuts out a second run,
 * and a guard ticket taken before the wait decides whether the result may still touch the page.
 */
#include "ProjectDeletion.h"

#include "DetachedTask.h"
#include "PageWriteGuard.h"
#include "ProjectOperations.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

#include <QSet>

ProjectDeletion::ProjectDeletion(SessionStore *store, const PageWriteGuard &guard, Ended ended,
                                 QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_guard(guard)
    , m_ended(std::move(ended))
{ }

bool ProjectDeletion::offersDelete(bool selecting) const
{
    return !m_isDeleting && !selecting && m_store && m_store->permissions().canDeleteProjects();
}

void ProjectDeletion::requestDelete(const AccountProject &project)
{
    if (m_isDeleting)
        return;
    m_pendingDelete = project;
    m_showsConfirmation = true;
    emit changed();
}

void ProjectDeletion::cancel()
{
    if (!m_pendingDelete && !m_showsConfirmation)
        return;
    m_pendingDelete.reset();
    m_showsConfirmation = false;
    emit changed();
}

// Only the dialog goes away here; the pending project is kept until the deletion ends.
void ProjectDeletion::confirm(const QString &projectId)
{
    m_showsConfirmation = false;
    emit changed();
    runDetached(deleteProjects({projectId}), "ProjectDeletion: delete");
}

// The ids are taken by value because the coroutine keeps its own copy in its frame, while the list
// confirm() passes is a temporary.
QCoro::Task<void> ProjectDeletion::deleteProjects(QStringList ids)
{
    QSet<QString> unique;
    // Empty ids are dropped and duplicates merged; the set does not keep the order of the ids.
    for (const QString &id : std::as_const(ids)) {
        if (!id.isEmpty())
            unique.insert(id);
    }
    if (unique.isEmpty() || m_isDeleting || !m_store)
        co_return;
    const QStringList chosen(unique.cbegin(), unique.cend());
    // The page or the store may be destroyed during the wait, so both are held weakly and tested
    // again afterwards.
    QPointer<ProjectDeletion> self(this);
    QPointer<SessionStore> store = m_store;
    const PageWriteGuard::Ticket ticket = m_guard.ticket(store->authenticationGeneration());
    m_isDeleting = true;
    m_hint.clear();
    emit changed();

    const Outcome<void> outcome = co_await settle(store->projects().moveProjectsToTrash(chosen));
    // Must come before any use of a member, since the object may be gone by now.
    if (!self)
        co_return;
    m_isDeleting = false;
    // A deletion that ends for another account or a page shown afresh leaves the page alone.
    if (!store || !m_guard.holds(ticket, store->authenticationGeneration())) {
        emit changed();
        co_return;
    }
    m_pendingDelete.reset();
    m_showsConfirmation = false;
    if (!outcome.succeeded())
        m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
    // The callback runs before changed() is emitted, so its work is done when listeners read the
    // state.
    if (m_ended)
        m_ended(outcome.succeeded() ? chosen : QStringList());
    emit changed();
}

void ProjectDeletion::reset()
{
    m_isDeleting = false;
    m_hint.clear();
    m_pendingDelete.reset();
    m_showsConfirmation = false;
    emit changed();
}
