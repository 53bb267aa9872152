#include "SessionStore.h"
#include "SessionStorePrivate.h"

#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"
#include "SessionPermissions.h"

// The session check of the areas that still run on the store itself; the work areas use the
// store context's.

SessionStore::SessionCheck SessionStore::takeSessionCheck() const
{
    if (!d->m_sessionToken)
        throw KelvraAPIError::unauthorized();
    return {*d->m_sessionToken, d->m_authenticationGeneration};
}

bool SessionStore::sessionCheckHolds(const SessionCheck &check) const
{
    return d->m_sessionToken == check.token && d->m_authenticationGeneration == check.generation;
}

QCoro::Task<void> SessionStore::runFullRefresh()
{
    if (d->m_source != SessionSource::Account)
        co_return;
    d->m_taskCursor.reset();
    co_await requestRefresh(true, true);
}
