/*
 * Loads what must be settled before an account can be deleted, then deletes it with the choices
 * made. A plan has to be loaded first: deletion is accepted only against a plan kept for the same
 * token and sign-in generation. A revision counter makes sure that just the newest load can leave
 * a plan behind.
 */
#include "SessionStore.h"
#include "SessionStoreRefusal.h"

#include "AccountDeletionChoice.h"
#include "KelvraAPIError.h"
#include "RegistrationConsent.h"

#include <QPointer>

namespace {

constexpr int deletionPlanTimeoutSeconds = 20;

} // namespace

void SessionStore::discardDeletionPlan()
{
    // Raising the revision also voids a load still waiting for its answer, which resetting the
    // plan alone would not do.
    ++m_deletionPlanRevision;
    m_preparedDeletionPlan.reset();
}

QCoro::Task<QList<AccountDeletionRequirement>> SessionStore::loadDeletionPlan()
{
    if (!m_sessionToken)
        throw KelvraAPIError::unauthorized();
    const QString token = *m_sessionToken;
    discardDeletionPlan();
    // Read after the discard, or this load would void itself. If it holds 5 and a second load
    // raises the counter to 6, the first answer is rejected.
    const quint64 revision = m_deletionPlanRevision;
    const quint64 generation = m_authenticationGeneration;
    QPointer<SessionStore> self(this);

    // A refused token ends the session, as it does for the store's other reads.
    const QJsonObject answer
        = co_await refusalSignsOut(m_api.get(QStringLiteral("app/account/deletion-plan"), token, {},
                                             deletionPlanTimeoutSeconds),
                                   token);
    QList<AccountDeletionRequirement> requirements = readDeletionRequirements(answer);
    // A sign-out, another account or a newer load meanwhile voids this answer.
    if (!self || m_sessionToken != token || m_authenticationGeneration != generation
        || m_deletionPlanRevision != revision)
        throw KelvraAPIError::unauthorized();
    m_preparedDeletionPlan = PreparedDeletionPlan {token, generation, requirements};
    co_return requirements;
}

QCoro::Task<void> SessionStore::deleteOwnAccount(QList<AccountDeletionChoice> choices)
{
    if (m_deletingOwnAccount)
        co_return;
    if (!m_sessionToken)
        throw KelvraAPIError::unauthorized();
    const QString token = *m_sessionToken;
    const quint64 generation = m_authenticationGeneration;
    // Choices are checked against the stored requirements, so a plan from an earlier sign-in
    // cannot approve them.
    const bool fitsPlan = m_preparedDeletionPlan && m_preparedDeletionPlan->token == token
        && m_preparedDeletionPlan->generation == generation
        && deletionChoicesAreValid(m_preparedDeletionPlan->requirements, choices);
    if (!fitsPlan)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请重新核对组织处理方式后再注销")));

    // Set after the checks that throw, so a rejected call does not block the next one.
    m_deletingOwnAccount = true;
    QPointer<SessionStore> self(this);
    std::exception_ptr failure;
    try {
        co_await m_api.deleteAccount(token, choices);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_deletingOwnAccount = false;
        std::rethrow_exception(failure);
    }
    // Only the session whose account was deleted is cleared; one begun during the request stays.
    if (m_sessionToken == token && m_authenticationGeneration == generation)
        clearSession();
    m_deletingOwnAccount = false;
}
