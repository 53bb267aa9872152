/*
 * Signs people in by email, phone or organisation, and changes the phone of a signed-in account.
 * Flows that can end in a new session raise m_isLoggingIn, await the API and hand the answer to
 * applySignIn, the one place here that installs a token and viewer. Session and consent can change
 * during the wait, so they first compare a SignInGuard, the starting token or both. Email and
 * organisation flows turn API failures into the store's error message or drop them quietly, while
 * phone flows throw to the caller.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"

#include "AuthenticationAnswer.h"
#include "JoinOffer.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "PhoneLookupResult.h"
#include "RegistrationConsent.h"
#include "StoreFailure.h"
#include "TaskCancelled.h"

#include <QPointer>

namespace {

constexpr int signInTimeoutSeconds = 15;

QString phoneConsentTarget(const QString &phone)
{
    return QStringLiteral("phone:") + phone;
}

} // namespace

// Trims and lowercases, so that different spellings of one address ask for the same consent: " AbC
// " gives "email:abc". The phone counterpart uses its input unchanged.
QString SessionStore::emailConsentTarget(const QString &email)
{
    return QStringLiteral("email:") + email.trimmed().toLower();
}

// Snapshot to take before a wait and compare afterwards with signInGuardHolds. Taken at generation
// 4 and consent revision 2, it fails as soon as either number differs, for instance at revision 3.
SessionStore::SignInGuard SessionStore::takeSignInGuard() const
{
    return {m_authenticationGeneration, m_registrationConsent->revision()};
}

bool SessionStore::signInGuardHolds(const SignInGuard &guard) const
{
    return guard.generation == m_authenticationGeneration
        && guard.consentRevision == m_registrationConsent->revision();
}

void SessionStore::setLoggingIn(bool busy)
{
    // Announces a change only when the value really flips, so lowering a flag that is already down
    // costs nothing.
    if (m_isLoggingIn == busy)
        return;
    m_isLoggingIn = busy;
    markChanged();
}

bool SessionStore::hasSameToken(const std::optional<QString> &token) const
{
    return m_sessionToken == token;
}

// An empty token does nothing. Without that test it would equal an empty m_sessionToken and clear
// a store that is already signed out.
void SessionStore::clearSessionIfCurrent(const std::optional<QString> &token)
{
    // An unauthorized answer speaks for the token that received it only.
    if (token && m_sessionToken == token)
        clearSession();
}

// Callers check that the answer is still wanted before calling this, because it replaces the token
// and viewer unconditionally. The task reload is started detached, so its result is not awaited
// here.
void SessionStore::applySignIn(const QString &token, const KelvraViewer &viewer)
{
    {
        ChangeBatch batch(this);
        setSessionToken(token);
        setSource(SessionSource::Account);
        applyViewer(viewer);
        setLoginPresented(false);
        saveStoredSession();
        startWatches();
    }
    startDetached(reloadTasksFromStart());
}

QCoro::Task<void> SessionStore::loginWithPassword(QString account, QString password)
{
    // A second attempt during a running one, or one without accepted privacy terms, ends without a
    // message.
    if (!m_privacyAccepted || m_isLoggingIn)
        co_return;
    QPointer<SessionStore> self(this);
    const SignInGuard guard = takeSignInGuard();
    {
        // The inner scope destroys the batch before the wait; otherwise it would stay open for the
        // whole request.
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        setLoggingIn(true);
    }
    std::optional<AuthenticationAnswer> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_api.login(account, password);
    } catch (...) {
        // Stored rather than handled here, so that one block after the wait can test whether the
        // store still exists before it touches any member.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    if (answer) {
        // Privacy acceptance is tested again because it can be withdrawn while the request runs. A
        // dropped answer shows no error; only the busy flag is lowered.
        if (signInGuardHolds(guard) && m_privacyAccepted) {
            applySignIn(answer->token, answer->viewer);
            updateAccountEmail(account);
        }
    } else if (signInGuardHolds(guard)) {
        // An unknown account leaves the error message empty; other failures show their own text or
        // the fallback.
        if (failureKind(failure) == KelvraAPIError::Kind::UnknownAccount)
            setErrorMessage(std::nullopt);
        else
            setErrorMessage(failureText(
                failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试"))));
    }
    setLoggingIn(false);
}

// Three outcomes: true for a registered address, false for an unregistered one whose owner agreed
// to register, and no value when there is nothing to act on, such as a failed lookup, a declined
// consent or a guard that no longer holds.
QCoro::Task<std::optional<bool>> SessionStore::checkEmailRegistered(QString email)
{
    if (!m_privacyAccepted)
        co_return std::nullopt;
    QPointer<SessionStore> self(this);
    const SignInGuard guard = takeSignInGuard();
    bool registered = false;
    std::exception_ptr failure;
    try {
        registered = co_await m_api.lookupEmail(email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return std::nullopt;
    if (failure) {
        if (signInGuardHolds(guard))
            setErrorMessage(failureText(
                failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试"))));
        co_return std::nullopt;
    }
    if (!signInGuardHolds(guard))
        co_return std::nullopt;
    if (registered)
        co_return true;
    const bool agreed = co_await m_registrationConsent->request(emailConsentTarget(email));
    if (!self || !agreed || !signInGuardHolds(guard))
        co_return std::nullopt;
    co_return false;
}

// Raises the busy flag without testing it first and lowers it once the request ends, whether it
// succeeded or not.
QCoro::Task<void> SessionStore::sendEmailCode(QString email)
{
    QPointer<SessionStore> self(this);
    {
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        setLoggingIn(true);
    }
    std::exception_ptr failure;
    try {
        co_await m_api.sendEmailCode(email);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    if (failure)
        setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证码发送失败，请重试"))));
    setLoggingIn(false);
}

QCoro::Task<void> SessionStore::registerAccount(QString email, QString code, QString password,
                                                QString name, QString username, QString phone,
                                                QString phoneCode)
{
    if (m_isLoggingIn || !m_privacyAccepted)
        co_return;
    QPointer<SessionStore> self(this);
    {
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        setLoggingIn(true);
    }
    // Taken before the consent request, so a session or consent revision that changes while the
    // question is open stops the registration.
    const SignInGuard guard = takeSignInGuard();
    const bool agreed = co_await m_registrationConsent->request(emailConsentTarget(email));
    if (!self)
        co_return;
    // Declining is not an error: the flag is lowered and no message is set.
    if (!agreed || !signInGuardHolds(guard) || !m_privacyAccepted) {
        setLoggingIn(false);
        co_return;
    }

    const QJsonObject body {
        {QStringLiteral("email"), email},        {QStringLiteral("code"), code},
        {QStringLiteral("password"), password},  {QStringLiteral("name"), name},
        {QStringLiteral("username"), username},  {QStringLiteral("phone"), phone},
        {QStringLiteral("phoneCode"), phoneCode}};
    std::optional<AuthenticationAnswer> answer;
    std::exception_ptr failure;
    try {
        const KelvraRequest request = KelvraAPI::postRequest(
            QStringLiteral("app/auth/register"), body, std::nullopt, signInTimeoutSeconds);
        const QJsonObject reply = co_await m_api.send(request);
        answer = AuthenticationAnswer::strict(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    if (answer) {
        // The account may exist on the server even when the guard fails here; the store just does
        // not sign in with it.
        if (signInGuardHolds(guard) && m_privacyAccepted) {
            applySignIn(answer->token, answer->viewer);
            updateAccountEmail(email);
        }
    } else if (signInGuardHolds(guard)) {
        setErrorMessage(
            failureText(failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注册失败，请重试"))));
    }
    setLoggingIn(false);
}

// The value returned is passwordReady, not whether the phone is registered. An unregistered phone
// needs consent first, and no value means declined or overtaken. Unlike the email check, a failed
// lookup is thrown to the caller.
QCoro::Task<std::optional<bool>> SessionStore::checkPhoneRegistered(QString phone)
{
    if (!m_privacyAccepted)
        co_return std::nullopt;
    QPointer<SessionStore> self(this);
    const SignInGuard guard = takeSignInGuard();
    const PhoneLookupResult lookup = co_await m_api.lookupPhone(phone);
    if (!self || !signInGuardHolds(guard))
        co_return std::nullopt;
    if (!lookup.registered) {
        const bool agreed = co_await m_registrationConsent->request(phoneConsentTarget(phone));
        if (!self || !agreed || !signInGuardHolds(guard))
            co_return std::nullopt;
    }
    co_return lookup.passwordReady;
}

// With bind set, attaches the phone to the current session; otherwise signs in or registers with
// it. Both end in finishSignIn, and failures are thrown rather than shown.
QCoro::Task<void> SessionStore::loginWithPhoneCode(QString phone, QString code, bool bind)
{
    if (m_isLoggingIn)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正在处理，请稍候")));
    if (bind && !m_sessionToken)
        throw KelvraAPIError::unauthorized();
    QPointer<SessionStore> self(this);
    // Remembered, possibly empty, so that finishSignIn can tell whether someone signed in or out
    // in the meantime.
    const std::optional<QString> startToken = m_sessionToken;
    setLoggingIn(true);
    const SignInGuard guard = takeSignInGuard();
    // Every way out below resets the busy flag, also when the store is gone.
    const auto endBusy = [&self] {
        if (self)
            self->setLoggingIn(false);
    };

    AuthenticationAnswer answer;
    try {
        // Binding sends the current token and skips the privacy test, lookup and consent. The
        // other path sends no token, even when a session exists.
        if (bind) {
            answer = co_await m_api.submitPhoneCode(phone, code, startToken);
        } else {
            // Thrown inside the try block so that the handler below lowers the busy flag that is
            // already raised.
            if (!m_privacyAccepted)
                throw KelvraAPIError::unauthorized();
            const PhoneLookupResult lookup = co_await m_api.lookupPhone(phone);
            if (!self || !signInGuardHolds(guard))
                throw KelvraAPIError::unauthorized();
            if (!lookup.registered) {
                const bool agreed
                    = co_await m_registrationConsent->request(phoneConsentTarget(phone));
                if (!self)
                    throw KelvraAPIError::unauthorized();
                // A type of its own lets callers tell a declined consent from a failed request.
                if (!agreed)
                    throw TaskCancelled();
                if (!signInGuardHolds(guard))
                    throw KelvraAPIError::unauthorized();
            }
            answer = co_await m_api.submitPhoneCode(phone, code, std::nullopt);
        }
    } catch (...) {
        endBusy();
        throw;
    }
    if (!self)
        throw KelvraAPIError::unauthorized();
    finishSignIn(startToken, guard, answer);
}

// Shared end of the two phone sign-ins. It lowers the busy flag before it throws, so an overtaken
// answer does not leave the store busy.
void SessionStore::finishSignIn(const std::optional<QString> &startToken, const SignInGuard &guard,
                                const AuthenticationAnswer &answer)
{
    ChangeBatch batch(this);
    // Worked out before applySignIn, which replaces the very token it compares. Two empty tokens
    // count as equal, so a sign-in begun while signed out passes if nobody has signed in since.
    const bool current = hasSameToken(startToken) && signInGuardHolds(guard);
    if (current)
        applySignIn(answer.token, answer.viewer);
    setLoggingIn(false);
    if (!current)
        throw KelvraAPIError::unauthorized();
}

QCoro::Task<void> SessionStore::loginWithPhonePassword(QString phone, QString password,
                                                       QString code)
{
    if (m_isLoggingIn)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正在处理，请稍候")));
    QPointer<SessionStore> self(this);
    const std::optional<QString> startToken = m_sessionToken;
    setLoggingIn(true);
    const SignInGuard guard = takeSignInGuard();
    const auto endBusy = [&self] {
        if (self)
            self->setLoggingIn(false);
    };

    AuthenticationAnswer answer;
    try {
        if (!m_privacyAccepted)
            throw KelvraAPIError::unauthorized();
        // Only a non-empty code leads to the lookup and, for an unregistered phone, the consent
        // question. A password alone is submitted directly.
        if (!code.isEmpty()) {
            const PhoneLookupResult lookup = co_await m_api.lookupPhone(phone);
            if (!self || !signInGuardHolds(guard))
                throw KelvraAPIError::unauthorized();
            if (!lookup.registered) {
                const bool agreed
                    = co_await m_registrationConsent->request(phoneConsentTarget(phone));
                if (!self)
                    throw KelvraAPIError::unauthorized();
                if (!agreed)
                    throw TaskCancelled();
                if (!signInGuardHolds(guard))
                    throw KelvraAPIError::unauthorized();
            }
        }
        answer = co_await m_api.submitPhonePassword(phone, password, code);
    } catch (...) {
        endBusy();
        throw;
    }
    if (!self)
        throw KelvraAPIError::unauthorized();
    finishSignIn(startToken, guard, answer);
}

// Only verifies the code; token and viewer stay as they are. A normal return means that the code
// was accepted for the session that is still current.
QCoro::Task<void> SessionStore::checkPhoneChangeCode(QString code)
{
    if (!m_sessionToken || m_isLoggingIn)
        throw KelvraAPIError::unauthorized();
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    setLoggingIn(true);
    try {
        co_await m_api.checkPhoneChangeCode(token, code);
    } catch (...) {
        if (self)
            setLoggingIn(false);
        throw;
    }
    if (!self)
        throw KelvraAPIError::unauthorized();
    // Lowered before the token comparison, so the throw below cannot leave the flag up.
    setLoggingIn(false);
    if (m_sessionToken != token)
        throw KelvraAPIError::unauthorized();
}

// The reply carries a complete sign-in, so success replaces token and viewer instead of only
// updating the number. The token alone decides whether the answer is still wanted; no SignInGuard
// is taken.
QCoro::Task<void> SessionStore::changePhone(QString oldPhone, QString oldCode, QString phone,
                                            QString code)
{
    if (!m_sessionToken || m_isLoggingIn)
        throw KelvraAPIError::unauthorized();
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    setLoggingIn(true);
    const QJsonObject body {{QStringLiteral("oldPhone"), oldPhone},
                            {QStringLiteral("oldCode"), oldCode},
                            {QStringLiteral("phone"), phone},
                            {QStringLiteral("code"), code}};
    AuthenticationAnswer answer;
    try {
        const QJsonObject reply = co_await m_api.postJSON(QStringLiteral("app/auth/phone/change"),
                                                          body, token, signInTimeoutSeconds);
        answer = AuthenticationAnswer::strict(reply);
    } catch (...) {
        if (self)
            setLoggingIn(false);
        throw;
    }
    if (!self)
        throw KelvraAPIError::unauthorized();
    ChangeBatch batch(this);
    const bool current = m_sessionToken == token;
    if (current)
        applySignIn(answer.token, answer.viewer);
    setLoggingIn(false);
    if (!current)
        throw KelvraAPIError::unauthorized();
}

// On true the busy flag stays raised and the caller has to lower it; m_sessionToken is then set
// and may be dereferenced. On false the flag is already down and the message set, so the caller
// just returns.
bool SessionStore::beginOrganisationStep()
{
    {
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        setLoggingIn(true);
    }
    if (m_sessionToken)
        return true;
    ChangeBatch batch(this);
    // An account still waiting for an organisation but without a token cannot go on, so it is
    // cleared before the message is set.
    if (m_account && m_account->needsOrg)
        clearSession();
    setErrorMessage(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先登录")));
    setLoggingIn(false);
    return false;
}

QCoro::Task<void> SessionStore::createOrganization(QString orgName, QString personName,
                                                   QString avatarUrl)
{
    QPointer<SessionStore> self(this);
    if (!beginOrganisationStep())
        co_return;
    const QString token = *m_sessionToken;
    const SignInGuard guard = takeSignInGuard();
    std::optional<AuthenticationAnswer> answer;
    std::exception_ptr failure;
    try {
        answer = co_await m_api.createOrganization(token, orgName, personName, avatarUrl);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    // A result for a session that has since ended or been replaced is dropped.
    const bool current = m_sessionToken == token && signInGuardHolds(guard);
    // An unauthorized failure is weighed against the token only, whereas an answer or another
    // error also needs the guard to hold. The busy flag is lowered in every case.
    if (answer) {
        if (current)
            applySignIn(answer->token, answer->viewer);
    } else if (failureKind(failure) == KelvraAPIError::Kind::Unauthorized) {
        clearSessionIfCurrent(token);
    } else if (current) {
        setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "创建没有完成，请再试一次"))));
    }
    setLoggingIn(false);
}

QCoro::Task<void> SessionStore::joinOrganization(QString orgId, QString personName,
                                                 QString avatarUrl)
{
    co_await runJoin(JoinKind::Offer, orgId, personName, avatarUrl);
}

QCoro::Task<void> SessionStore::joinOrganizationWithCode(QString code, QString personName,
                                                         QString avatarUrl)
{
    co_await runJoin(JoinKind::Code, code, personName, avatarUrl);
}

// Common path of both join methods. The key is an organisation id for JoinKind::Offer and a join
// code for JoinKind::Code; kind also selects the message for an account that may not sign in yet.
QCoro::Task<void> SessionStore::runJoin(JoinKind kind, QString key, QString personName,
                                        QString avatarUrl)
{
    const QString joinFailed
        = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "加入没有完成，请再试一次"));
    QPointer<SessionStore> self(this);
    if (!beginOrganisationStep())
        co_return;
    const QString token = *m_sessionToken;
    const SignInGuard guard = takeSignInGuard();
    std::optional<AuthenticationAnswer> answer;
    std::exception_ptr failure;
    try {
        if (kind == JoinKind::Offer)
            answer = co_await m_api.joinOrganization(token, key, personName, avatarUrl);
        else
            answer = co_await m_api.joinOrganizationWithCode(token, key, personName, avatarUrl);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    const bool current = m_sessionToken == token && signInGuardHolds(guard);
    // A failure from an overtaken session is dropped without a message, but the busy flag is still
    // lowered before leaving.
    if (failure) {
        if (failureKind(failure) == KelvraAPIError::Kind::Unauthorized)
            clearSessionIfCurrent(token);
        else if (current)
            setErrorMessage(failureText(failure, joinFailed));
        setLoggingIn(false);
        co_return;
    }
    if (current) {
        if (!answer) {
            // Without a readable account the join cannot be told apart from a failure.
            setErrorMessage(joinFailed);
        } else {
            applySignIn(answer->token, answer->viewer);
            // Read after applySignIn, so it describes the account that has just joined. The
            // sign-in stands; the message only explains why the account is still waiting.
            if (m_account && m_account->awaitingAllow) {
                setErrorMessage(
                    kind == JoinKind::Offer
                        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已被禁止登录"))
                        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "这个部门还不能登录")));
            }
        }
    }
    setLoggingIn(false);
}

// Returns an empty list for every kind of failure, so callers have to look at the error message to
// tell "no offers" from "not loaded".
QCoro::Task<QList<JoinOffer>> SessionStore::loadJoinOffers()
{
    if (!m_sessionToken)
        co_return {};
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    QList<JoinOffer> offers;
    std::exception_ptr failure;
    try {
        const QJsonObject reply = co_await m_api.postJSON(
            QStringLiteral("app/auth/join-offers"), QJsonObject(), token, signInTimeoutSeconds);
        offers = JoinOffer::list(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return {};
    // Comes ahead of the token comparison because clearSessionIfCurrent makes that comparison
    // itself.
    if (failure && failureKind(failure) == KelvraAPIError::Kind::Unauthorized) {
        clearSessionIfCurrent(token);
        co_return {};
    }
    // Offers read for an earlier session are not shown to the next one.
    if (m_sessionToken != token)
        co_return {};
    if (failure) {
        setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织没有列出来，请再试一次"))));
        co_return {};
    }
    // Success also removes the message of an earlier failed attempt.
    setErrorMessage(std::nullopt);
    co_return offers;
}

// Identifies the person by email and code instead of a token, so it works while signed out. An
// unauthorized answer is shown like any other failure and does not touch the session.
QCoro::Task<QList<JoinOffer>> SessionStore::findJoinOffers(QString email, QString code)
{
    QPointer<SessionStore> self(this);
    QList<JoinOffer> offers;
    std::exception_ptr failure;
    try {
        offers = co_await m_api.fetchJoinOffers(email, code);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return {};
    if (failure) {
        setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织没有列出来，请再试一次"))));
        co_return {};
    }
    setErrorMessage(std::nullopt);
    co_return offers;
}
