/*
 * Runs the signed-in account's requests and folds the answers back into the session state. The
 * profile and e-mail methods check the session, copy its token, await the request through settle,
 * and then look at the store again, because a sign-out or another account may have come in
 * between. Successful profile and e-mail answers go through the session area and are then saved by
 * the persistence area. Deletion takes two calls in order: loadDeletionPlan keeps a plan, and
 * deleteOwnAccount refuses to run unless that plan still fits the session and the choices.
 */
#include "AccountOperations.h"
#include "KelvraAccountAPI.h"
#include "StoreInternals.h"

#include "AccountDeletionChoice.h"
#include "EmailChangeRequest.h"
#include "FaultReport.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "ProfileEmailCodeRequest.h"
#include "ProfileUpdate.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

namespace {

// Copies the account field by field into the shape applyViewer takes, so that a local change can
// be shown by the same route as the service's answer. A field left out here would reach
// applyViewer with its default value during the optimistic step of updateProfile.
KelvraViewer viewerFromAccount(const KelvraAccount &account)
{
    KelvraViewer viewer;
    viewer.accountId = account.accountId;
    viewer.openId = account.openId;
    viewer.name = account.name;
    viewer.avatarUrl = account.avatarUrl;
    viewer.title = account.title;
    viewer.department = account.department;
    viewer.isSuper = account.isSuper;
    viewer.permissions = account.permissions;
    viewer.ledger = account.ledger;
    viewer.importedData = account.importedData;
    viewer.needsOrg = account.needsOrg;
    viewer.awaitingAllow = account.awaitingAllow;
    viewer.joinCode = account.joinCode;
    viewer.email = account.email;
    viewer.phone = account.phone;
    viewer.needsPhone = account.needsPhone;
    viewer.avatarColor = account.avatarColor;
    viewer.organizationCreatedAt = account.organizationCreatedAt;
    return viewer;
}

// Fallback text for failed profile and e-mail writes. QT_TRANSLATE_NOOP only marks the string for
// extraction, so what is returned is the source text.
QString writeFailed()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下，请再试一次"));
}

} // namespace

AccountOperations::AccountOperations(StoreContext &context)
    : m_context(context)
{ }

// Compares tokens, not account ids: the same person signed in again under a new token counts as
// another account. Without a token the comparison is false. The methods here call it after an
// await to decide whether an answer may still touch the session.
bool AccountOperations::isSameAccount(const QString &token) const
{
    const SessionStore &store = m_context.store();
    return store.source() == SessionSource::Account && store.sessionToken() == token;
}

QCoro::Task<void> AccountOperations::updateProfile(std::optional<QString> nickname,
                                                   std::optional<QString> avatar)
{
    SessionStore &store = m_context.store();
    if (store.source() != SessionSource::Account || !store.sessionToken() || !store.account())
        co_return;
    // A nickname is trimmed before it is shown or sent. One made only of spaces ends the whole
    // call, even when an avatar came with it.
    if (nickname) {
        nickname = nickname->trimmed();
        if (nickname->isEmpty())
            co_return;
    }
    // The store may be destroyed while the request is awaited. The QPointer turns null then, and
    // it has to be tested before the store reference is used again.
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    // A full copy, not a reference, since the optimistic change below alters the account that the
    // store holds.
    const KelvraAccount previous = *store.account();
    {
        // The braces end this batch before the request is awaited, so the change is not held back
        // until the service answers.
        StoreChangeBatch batch(m_context);
        store.setErrorMessage(std::nullopt);
        KelvraViewer shown = viewerFromAccount(previous);
        if (nickname)
            shown.name = *nickname;
        if (avatar)
            shown.avatarUrl = avatar;
        m_context.areas().session().applyViewer(shown);
        m_context.areas().persistence().save();
    }

    const ProfileUpdate update {nickname, avatar};
    // Starts out as a failure. When the update is empty no request is sent, and this value takes
    // the same path below as a failed write.
    Outcome<KelvraViewer> viewer
        = Outcome<KelvraViewer>::failed(std::make_exception_ptr(KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下昵称或头像")))));
    if (!update.isEmpty())
        viewer = co_await settle(KelvraAccountAPI::updateProfile(m_context.api(), token, update));
    if (!alive)
        co_return;
    StoreChangeBatch batch(m_context);
    // Read before any branch can clear the session, so the branches below judge the session as it
    // was when the answer arrived.
    const bool sameAccount = isSameAccount(token);
    if (viewer.succeeded()) {
        if (sameAccount) {
            m_context.areas().session().applyViewer(viewer.value());
            m_context.areas().persistence().save();
        }
        co_return;
    }
    // The token that was sent is handed over, so that a session which has since moved to another
    // token is not the one ended.
    if (failureKind(viewer.failure()) == StoreFailure::Kind::Unauthorized) {
        m_context.clearSessionIfCurrent(token);
        co_return;
    }
    if (sameAccount) {
        // Restores the whole copy taken before the change: a name shown as B while the request ran
        // goes back to A. Another account signed in meanwhile is left alone.
        m_context.areas().session().setAccount(previous);
        m_context.areas().persistence().save();
    }
    store.setErrorMessage(failureText(viewer.failure(), writeFailed()));
}

QCoro::Task<bool> AccountOperations::sendProfileEmailCode(QString purpose, QString email,
                                                          QString oldCode)
{
    co_return co_await runEmailCodeStep(purpose, email, oldCode);
}

QCoro::Task<bool> AccountOperations::checkOldEmailCode(QString oldCode)
{
    co_return co_await runEmailCodeStep(std::nullopt, QString(), oldCode);
}

QCoro::Task<bool> AccountOperations::runEmailCodeStep(std::optional<QString> purpose, QString email,
                                                      QString oldCode)
{
    SessionStore &store = m_context.store();
    // The logging-in mark doubles as the busy mark of the code steps, so a second step started
    // while one runs returns false without a request.
    if (store.source() != SessionSource::Account || !store.sessionToken() || store.isLoggingIn())
        co_return false;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    {
        StoreChangeBatch batch(m_context);
        store.setErrorMessage(std::nullopt);
        m_context.areas().session().setLoggingIn(true);
    }
    const KelvraAPI &api = m_context.api();
    const Outcome<void> sent
        = co_await settle(purpose ? KelvraAccountAPI::sendProfileEmailCode(
                              api, token, ProfileEmailCodeRequest {*purpose, email, oldCode})
                                  : KelvraAccountAPI::checkProfileEmailCode(api, token, oldCode));
    if (!alive)
        co_return false;
    StoreChangeBatch batch(m_context);
    // Lowered before the outcome is examined, so that success, failure and a changed account all
    // leave the mark down.
    m_context.areas().session().setLoggingIn(false);
    const bool sameAccount = isSameAccount(token);
    if (!sent.succeeded() && sameAccount) {
        const QString fallback = purpose
            ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证码发送失败，请重试"))
            : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "原邮箱验证码错误"));
        store.setErrorMessage(failureText(sent.failure(), fallback));
    }
    // A code that was sent for an account no longer signed in still gives false, and no error
    // message is set for it.
    co_return sent.succeeded() && sameAccount;
}

QCoro::Task<bool> AccountOperations::changeAccountEmail(QString email, QString code,
                                                        QString oldEmail, QString oldCode)
{
    SessionStore &store = m_context.store();
    if (store.source() != SessionSource::Account || !store.sessionToken())
        co_return false;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    store.setErrorMessage(std::nullopt);
    const Outcome<KelvraViewer> viewer = co_await settle(KelvraAccountAPI::changeEmail(
        m_context.api(), token, EmailChangeRequest {email, code, oldEmail, oldCode}));
    if (!alive)
        co_return false;
    StoreChangeBatch batch(m_context);
    if (viewer.succeeded()) {
        // The service accepted the change, but the session now belongs to someone else, so nothing
        // is stored and the caller gets false.
        if (!isSameAccount(token))
            co_return false;
        m_context.areas().session().applyViewer(viewer.value());
        // Comes after applyViewer so that the typed address has the last word over the one in the
        // answer.
        updateAccountEmail(email);
        m_context.areas().persistence().save();
        co_return true;
    }
    if (failureKind(viewer.failure()) == StoreFailure::Kind::Unauthorized)
        m_context.clearSessionIfCurrent(token);
    else
        store.setErrorMessage(failureText(viewer.failure(), writeFailed()));
    co_return false;
}

void AccountOperations::updateAccountEmail(const QString &text)
{
    SessionStore &store = m_context.store();
    const QString email = text.trimmed().toLower();
    if (!email.contains(QLatin1Char('@')) || !store.account())
        return;
    StoreChangeBatch batch(m_context);
    KelvraAccount account = *store.account();
    account.email = email;
    m_context.areas().session().setAccount(account);
    m_context.areas().persistence().save();
}

QCoro::Task<void> AccountOperations::sendFaultReport(QString description, QString contact,
                                                     QString reportId, QString version)
{
    const SessionStore &store = m_context.store();
    if (!store.sessionToken() || store.source() != SessionSource::Account)
        throw StoreFailure::unauthorized();
    // Awaited without settle, so a failure reaches the caller as an exception.
    co_await KelvraAccountAPI::sendFaultReport(
        m_context.api(), *store.sessionToken(),
        FaultReport {description, contact, reportId, version});
}

QCoro::Task<void> AccountOperations::registerPushDevice(std::optional<QString> deviceToken,
                                                        std::optional<QString> environment,
                                                        bool notificationsEnabled)
{
    SessionStore &store = m_context.store();
    const auto publish = [this](bool receives) {
        m_context.areas().session().setReceivesRemoteNotifications(receives);
    };
    if (!store.isSignedIn() || !store.sessionToken() || !notificationsEnabled || !deviceToken
        || !environment) {
        // With any precondition missing, the session is told that remote notifications do not
        // arrive, and no request is made.
        publish(false);
        co_return;
    }
    const QPointer<SessionStore> alive = m_context.storePointer();
    const quint64 generation = store.authenticationGeneration();
    const Outcome<bool> registered = co_await settle(KelvraAccountAPI::registerPushDevice(
        m_context.api(), *store.sessionToken(), *deviceToken, *environment));
    // A failed or outdated registration publishes nothing, so the earlier value stays. The pointer
    // is tested before the generation because the store may be gone.
    if (!registered.succeeded() || !alive || store.authenticationGeneration() != generation)
        co_return;
    publish(registered.value());
}

void AccountOperations::discardDeletionPlan()
{
    ++m_deletionPlanRevision;
    m_preparedDeletionPlan.reset();
}

QCoro::Task<QList<AccountDeletionRequirement>> AccountOperations::loadDeletionPlan()
{
    const SessionStore &store = m_context.store();
    if (!store.sessionToken())
        throw StoreFailure::unauthorized();
    const QString token = *store.sessionToken();
    discardDeletionPlan();
    // Must be read after the discard, which raises the number. If it was 3, this load holds 4; a
    // second load raises it to 5, and the first one's answer is then refused.
    const quint64 revision = m_deletionPlanRevision;
    const quint64 generation = store.authenticationGeneration();
    const QPointer<SessionStore> alive = m_context.storePointer();

    // A refused token ends the session, as it does for the store's other reads; a sign-out,
    // another account or a newer load meanwhile voids the answer.
    const KelvraAPI &api = m_context.api();
    QList<AccountDeletionRequirement> requirements
        = co_await m_context.read<QList<AccountDeletionRequirement>>(
            [&api](QString sent) { return KelvraAccountAPI::fetchDeletionPlan(api, sent); });
    if (!alive || m_deletionPlanRevision != revision)
        throw StoreFailure::unauthorized();
    // Stores the token and generation from before the request, which deleteOwnAccount compares
    // with the session's current ones.
    m_preparedDeletionPlan = PreparedDeletionPlan {token, generation, requirements};
    co_return requirements;
}

QCoro::Task<void> AccountOperations::deleteOwnAccount(QList<AccountDeletionChoice> choices)
{
    // A second call while a deletion runs returns quietly, without an exception.
    if (m_deletingOwnAccount)
        co_return;
    SessionStore &store = m_context.store();
    if (!store.sessionToken())
        throw StoreFailure::unauthorized();
    const QString token = *store.sessionToken();
    const quint64 generation = store.authenticationGeneration();
    const bool fitsPlan = m_preparedDeletionPlan && m_preparedDeletionPlan->token == token
        && m_preparedDeletionPlan->generation == generation
        && deletionChoicesAreValid(m_preparedDeletionPlan->requirements, choices);
    if (!fitsPlan)
        throw StoreFailure::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请重新核对组织处理方式后再注销")));

    // Raised only after the checks above, so a refused call does not block the next attempt.
    m_deletingOwnAccount = true;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Outcome<void> deleted
        = co_await settle(KelvraAccountAPI::deleteAccount(m_context.api(), token, choices));
    if (!alive)
        co_return;
    if (!deleted.succeeded()) {
        // Lowered before take(), so that an exception leaving here does not keep later attempts
        // locked out.
        m_deletingOwnAccount = false;
        deleted.take();
    }
    // Signs out only the session whose account was deleted; a sign-in made meanwhile stays.
    if (store.sessionToken() == token && store.authenticationGeneration() == generation)
        store.clearSession();
    m_deletingOwnAccount = false;
}
