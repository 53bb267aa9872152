/*
 * Guards account work: hands out the token or throws, tells whether a token still belongs to the
 * current session, and ends that session when its own token is refused.
 */
#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "StoreContext.h"
#include "StoreFailure.h"

#include "KelvraAPIError.h"

StoreContext &SessionStore::storeContext() const
{
    return *d->m_context;
}

QString SessionStore::requireAccountToken() const
{
    if (d->m_source != SessionSource::Account || !d->m_sessionToken)
        throw StoreFailure::unauthorized();
    return *d->m_sessionToken;
}

bool SessionStore::isCurrentAccount(const QString &token, std::optional<quint64> generation) const
{
    // Without a generation only source and token count; with one, an unchanged token still fails
    // under another generation.
    return d->m_source == SessionSource::Account && d->m_sessionToken == token
        && (!generation || *generation == d->m_authenticationGeneration);
}

void SessionStore::signOutIfRefused(const KelvraAPIError &error, const QString &token)
{
    // A refusal that arrives late for an earlier token leaves the present session alone.
    if (error.kind() == KelvraAPIError::Kind::Unauthorized && d->m_sessionToken == token)
        clearSession();
}

StoreFailure SessionStore::accountSwitchedError()
{
    return StoreFailure::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
}

void SessionStore::setWriteError(const std::optional<QString> &error)
{
    if (d->m_writeError == error)
        return;
    d->m_writeError = error;
    markChanged();
}
