#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "SessionStoreChangeBatch.h"

#include "KelvraAPIError.h"
#include "UncertainWriteError.h"

#include <QPointer>

QCoro::Task<void> SessionStore::performWrite(WriteBody body)
{
    QPointer<SessionStore> self(this);
    beginWriteBusy();
    std::exception_ptr failure;
    try {
        co_await body();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        ChangeBatch batch(this);
        if (!failure)
            setWriteError(std::nullopt);
        else if (isUncertainWriteError(failure))
            setWriteError(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无网络")));
        endWriteBusy();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> SessionStore::runWrite(WriteBody body)
{
    QPointer<SessionStore> self(this);
    co_await performWrite(std::move(body));
    if (self)
        schedulePullAfterWrite();
}

QString SessionStore::requireAccountToken() const
{
    if (d->m_source != SessionSource::Account || !d->m_sessionToken)
        throw KelvraAPIError::unauthorized();
    return *d->m_sessionToken;
}

bool SessionStore::isCurrentAccount(const QString &token, std::optional<quint64> generation) const
{
    return d->m_source == SessionSource::Account && d->m_sessionToken == token
        && (!generation || *generation == d->m_authenticationGeneration);
}

void SessionStore::signOutIfRefused(const KelvraAPIError &error, const QString &token)
{
    if (error.kind() == KelvraAPIError::Kind::Unauthorized && d->m_sessionToken == token)
        clearSession();
}

KelvraAPIError SessionStore::accountSwitchedError()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号已切换，请重新打开任务")));
}

void SessionStore::setWriteError(const std::optional<QString> &error)
{
    if (d->m_writeError == error)
        return;
    d->m_writeError = error;
    markChanged();
}
