/*
 * Reads and changes finance records for the signed-in session. The loaders hand their request to
 * readInSession, which returns the value only while the session check holds. Saving and trashing
 * make that check themselves and then run a full refresh, so that the store catches up with the
 * server.
 */
#include "SessionStore.h"
#include "SessionStoreRefusal.h"

#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "KelvraAPIError.h"

#include <QPointer>

// Every finance operation accepts its answer only while the session it started with holds.

QCoro::Task<QList<AppReceiptRecord>> SessionStore::loadFinanceTransactions()
{
    const SessionCheck check = takeSessionCheck();
    co_return co_await readInSession(m_api.fetchTransactions(check.token), check);
}

QCoro::Task<void> SessionStore::saveFinanceTransaction(std::optional<QString> id, QJsonObject body)
{
    const SessionCheck check = takeSessionCheck();
    // readInSession keeps its result in a variable of type T and so cannot take a void task; its
    // check is written out here instead.
    QPointer<SessionStore> self(this);
    co_await refusalSignsOut(m_api.saveTransaction(check.token, id, body), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_await runFullRefresh();
}

QCoro::Task<QList<AppFinanceTaskChoice>> SessionStore::loadFinanceTaskChoices()
{
    const SessionCheck check = takeSessionCheck();
    co_return co_await readInSession(m_api.fetchFinanceTaskChoices(check.token), check);
}

QCoro::Task<QStringList> SessionStore::loadFinanceCategories(std::optional<QString> name)
{
    const SessionCheck check = takeSessionCheck();
    co_return co_await readInSession(m_api.fetchFinanceCategories(check.token, name), check);
}

QCoro::Task<void> SessionStore::trashFinanceTransaction(QStringList ids)
{
    const QStringList kept = distinctIds(ids);
    // An empty selection returns before a session is asked for.
    if (kept.isEmpty())
        co_return;
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    // Kept for later because co_await is not allowed inside a catch handler, and the refresh has
    // to run before the failure is passed on.
    std::exception_ptr failure;
    try {
        // Records go one at a time and the first failure ends the loop. With three ids and a
        // failure on the second, the first is trashed, the third is never tried, the refresh shows
        // the first one gone, and the caller still receives the failure.
        for (const QString &id : kept) {
            if (!self || !sessionCheckHolds(check))
                throw KelvraAPIError::unauthorized();
            // The capability probe, then the deletion of this record.
            co_await refusalSignsOut(m_api.trashFinanceTransaction(check.token, id), check.token);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // With the store gone nothing is left to refresh, but a failure is still the caller's.
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // A changed session gets no refresh. The stored failure takes precedence; the plain
    // unauthorized error covers a session that ended after the last deletion had succeeded.
    if (!sessionCheckHolds(check)) {
        if (failure)
            std::rethrow_exception(failure);
        throw KelvraAPIError::unauthorized();
    }
    co_await runFullRefresh();
    if (failure)
        std::rethrow_exception(failure);
}
