/*
 * Keeps the session's token, account and sign-in flags, and tells the store context when one of
 * them changes. Most setters return early on an equal value, so repeating one causes no
 * notification. A changed token does more: it empties what other areas read under the old session
 * and raises the generation, by which late replies can be recognised. applyViewer() builds a whole
 * account from the service's answer and hands it to setAccount().
 */
#include "SessionAccount.h"
#include "StoreInternals.h"

#include "AccountOperations.h"
#include "KelvraViewer.h"
#include "RegistrationConsent.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "TaskCaches.h"

SessionAccount::SessionAccount(StoreContext &context, SessionSource source)
    : m_context(context)
    , m_source(source)
    , m_permissions(m_account)
{ }

bool SessionAccount::isSignedIn() const
{
    // A token is not asked for here, and an account that still lacks an organisation, an approval
    // or a phone number does not count as signed in.
    return m_source == SessionSource::Account && m_account && !m_account->needsOrg
        && !m_account->awaitingAllow && !m_account->needsPhone;
}

QString SessionAccount::requireAccountToken() const
{
    if (m_source != SessionSource::Account || !m_token)
        throw StoreFailure::unauthorized();
    return *m_token;
}

bool SessionAccount::isCurrentAccount(const QString &token, std::optional<quint64> generation) const
{
    // The generation tells apart two sessions with the same token. If token A is set at generation
    // 3, cleared (4) and set again (5), A alone still matches, but A with 3 does not.
    return m_source == SessionSource::Account && m_token == token
        && (!generation || *generation == m_generation);
}

void SessionAccount::setToken(const std::optional<QString> &token)
{
    const std::optional<QString> previous = m_token;
    m_token = token;
    if (previous == token)
        return;
    // The batch spans the clearing of several areas and the final change mark.
    StoreChangeBatch batch(m_context);
    m_receivesRemoteNotifications = false;
    const StoreAreas &areas = m_context.areas();
    areas.registrationConsent().invalidate();
    areas.profile().discardDeletionPlan();
    // What one session read is never shown to the next.
    areas.customers().clear();
    areas.finance().clear();
    areas.filmStudies().clear();
    areas.organisation().clear();
    ++m_generation;
    m_context.markChanged();
}

void SessionAccount::setSource(SessionSource source)
{
    if (m_source == source)
        return;
    m_source = source;
    m_context.markChanged();
}

void SessionAccount::setAccount(const std::optional<KelvraAccount> &account)
{
    StoreChangeBatch batch(m_context);
    m_account = account;
    m_context.markChanged();
    // The task lists are rebuilt after the new account is in place, since they are made for the
    // account held at that time.
    m_context.areas().taskList().rebuildOrDefer();
}

void SessionAccount::applyViewer(const KelvraViewer &viewer)
{
    const QString email = viewer.email.trimmed();
    // The kept address belongs to one member, so it is carried over just when the openId is the
    // same.
    const QString keptEmail
        = m_account && m_account->openId == viewer.openId ? m_account->email : QString();
    KelvraAccount account;
    account.accountId = viewer.accountId;
    account.openId = viewer.openId;
    account.name = viewer.name;
    account.title = viewer.title;
    account.department = viewer.department;
    account.avatarUrl = viewer.avatarUrl;
    account.isSuper = viewer.isSuper;
    account.permissions = viewer.permissions;
    account.ledger = viewer.ledger;
    account.importedData = viewer.importedData;
    account.needsOrg = viewer.needsOrg;
    account.awaitingAllow = viewer.awaitingAllow;
    account.joinCode = viewer.joinCode;
    account.email = email.isEmpty() ? keptEmail : email;
    account.phone = viewer.phone;
    account.needsPhone = viewer.needsPhone;
    account.avatarColor = viewer.avatarColor;
    account.organizationCreatedAt = viewer.organizationCreatedAt;
    // setAccount() does not compare, so an unchanged viewer is stopped here, before it causes a
    // rebuild of the task lists.
    if (m_account && *m_account == account)
        return;
    setAccount(account);
}

void SessionAccount::setLoggingIn(bool busy)
{
    if (m_isLoggingIn == busy)
        return;
    m_isLoggingIn = busy;
    m_context.markChanged();
}

void SessionAccount::setPrivacyAccepted(bool accepted)
{
    if (m_privacyAccepted == accepted)
        return;
    m_privacyAccepted = accepted;
    m_context.markChanged();
}

void SessionAccount::setLoginPresented(bool presented)
{
    if (m_isLoginPresented == presented)
        return;
    m_isLoginPresented = presented;
    m_context.markChanged();
}

void SessionAccount::setReceivesRemoteNotifications(bool receives)
{
    if (m_receivesRemoteNotifications == receives)
        return;
    m_receivesRemoteNotifications = receives;
    m_context.markChanged();
}

void SessionAccount::setErrorMessage(const std::optional<QString> &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    m_context.markChanged();
}

void SessionAccount::clearSignedOut()
{
    m_errorMessage.reset();
    m_isLoginPresented = false;
    m_source = SessionSource::Guest;
    m_context.markChanged();
}
