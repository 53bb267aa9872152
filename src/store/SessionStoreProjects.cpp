#include "SessionStore.h"

#include "KelvraAPIError.h"
#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"
#include "SessionPermissions.h"

// The session check of the areas that still run on the store itself; the work areas use the
// store context's.

SessionStore::SessionCheck SessionStore::takeSessionCheck() const
{
    if (!m_sessionToken)
        throw KelvraAPIError::unauthorized();
    return {*m_sessionToken, m_authenticationGeneration};
}

bool SessionStore::sessionCheckHolds(const SessionCheck &check) const
{
    return m_sessionToken == check.token && m_authenticationGeneration == check.generation;
}

QCoro::Task<void> SessionStore::runFullRefresh()
{
    if (m_source != SessionSource::Account)
        co_return;
    m_taskCursor.reset();
    co_await requestRefresh(true, true);
}
