/*
 * Runs each step of signing in, registering, changing a phone and joining an organisation as a
 * coroutine that awaits a request and then applies its answer to the session. The store can go
 * away or change hands during an await, so the steps that touch it afterwards keep a QPointer to
 * it, and those that sign in from the pages also compare a Guard or the starting token. E-mail and
 * organisation steps work between beginStep and endStep; phone sign-ins and the phone change run
 * inside whileBusy. Their accepted answers meet in applySignIn, which installs the session, saves
 * it and starts the watches and the task reload.
 */
#include "SignInOperations.h"
#include "KelvraAuthAPI.h"
#include "SessionWatches.h"
#include "StoreInternals.h"

#include "AccountOperations.h"
#include "AuthenticationAnswer.h"
#include "JoinOffer.h"
#include "KelvraAPI.h"
#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "PhoneChangeRequest.h"
#include "PhoneLookupResult.h"
#include "RegistrationConsent.h"
#include "RegistrationRequest.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "TaskCancelled.h"

namespace {

// Trimming and lower-casing give one consent target for differently typed forms of an address: "
// AB " and "ab" both become "email:ab". The prefix keeps it apart from a phone target with the
// same text.
QString emailConsentTarget(const QString &email)
{
    return QStringLiteral("email:") + email.trimmed().toLower();
}

// The number is used exactly as passed, so "138 00" and "13800" are two different consent targets.
QString phoneConsentTarget(const QString &phone)
{
    return QStringLiteral("phone:") + phone;
}

StoreFailure busyError()
{
    return StoreFailure::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正在处理，请稍候")));
}

} // namespace

SignInOperations::SignInOperations(StoreContext &context)
    : m_context(context)
{ }

// Copies both counters by value. It has to be called before the await it protects; taken
// afterwards, it would match whatever state the store had moved to.
SignInOperations::Guard SignInOperations::takeGuard() const
{
    const SessionStore &store = m_context.store();
    return {store.authenticationGeneration(), store.registrationConsent().revision()};
}

// Both counters must be unchanged. A guard of generation 4 and revision 2 stops holding at
// generation 5, even if the revision is still 2. It reads the store, so after an await callers
// test their QPointer first.
bool SignInOperations::holds(const Guard &guard) const
{
    const SessionStore &store = m_context.store();
    return guard.generation == store.authenticationGeneration()
        && guard.consentRevision == store.registrationConsent().revision();
}

void SignInOperations::applySignIn(const QString &token, const KelvraViewer &viewer)
{
    SessionStore &store = m_context.store();
    {
        // The batch ends with the inner block, so the session change is complete before the reload
        // below begins. Callers such as endStep already have a batch open, so batches nest here.
        StoreChangeBatch batch(m_context);
        m_context.areas().session().setToken(token);
        m_context.areas().session().setSource(SessionSource::Account);
        m_context.areas().session().applyViewer(viewer);
        m_context.areas().session().setLoginPresented(false);
        // Saving comes after the token, source and viewer are set; moved earlier, it would run
        // while the session was still half replaced.
        m_context.areas().persistence().save();
        store.watches().startWatches();
    }
    // The reload is detached because this function is not a coroutine: it is called from the plain
    // callbacks of endStep. Callers therefore continue before the tasks have arrived.
    StoreContext::startDetached(m_context.areas().refresh().reloadTasksFromStart());
}

void SignInOperations::applyEmailSignIn(const AuthenticationAnswer &answer, const QString &email)
{
    SessionStore &store = m_context.store();
    // The consent is read again here because the request was awaited since the caller checked it.
    // Without it the answer is dropped and no message is set.
    if (!store.privacyAccepted())
        return;
    applySignIn(answer.token, answer.viewer);
    // Comes after applySignIn so that the address is put on the account just signed in, not on the
    // one it replaced.
    store.profile().updateAccountEmail(email);
}

void SignInOperations::beginStep()
{
    SessionStore &store = m_context.store();
    StoreChangeBatch batch(m_context);
    store.setErrorMessage(std::nullopt);
    // This mark is what the password, registration and phone sign-in steps test through
    // isLoggingIn before they start, so each beginStep needs a matching clear on every path where
    // the store survives.
    m_context.areas().session().setLoggingIn(true);
}

// `settleStep` runs synchronously, so callers may capture their locals by reference. A return
// inside it leaves just the callback and the mark is still cleared; it must not throw, since the
// clearing comes after it.
void SignInOperations::endStep(const std::function<void()> &settleStep)
{
    StoreChangeBatch batch(m_context);
    settleStep();
    m_context.areas().session().setLoggingIn(false);
}

void SignInOperations::showFailure(const std::exception_ptr &failure, const QString &fallback)
{
    m_context.store().setErrorMessage(failureText(failure, fallback));
}

// The strings are taken by value so that the coroutine frame owns them; references could dangle
// once the caller moves on while the request is pending.
QCoro::Task<void> SignInOperations::loginWithPassword(QString account, QString password)
{
    SessionStore &store = m_context.store();
    if (!store.privacyAccepted() || store.isLoggingIn())
        co_return;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Guard guard = takeGuard();
    beginStep();
    const Outcome<AuthenticationAnswer> answer
        = co_await settle(KelvraAuthAPI::login(m_context.api(), account, password));
    // Nothing reached through `store` or m_context may be used before this test, because the store
    // may have been destroyed during the await.
    if (!alive)
        co_return;
    endStep([&] {
        // A stale answer changes neither the session nor the message; endStep still clears the
        // busy mark.
        if (!holds(guard))
            return;
        // An unknown account leaves the message empty, while other failures show their text or the
        // fallback.
        if (answer.succeeded())
            applyEmailSignIn(answer.value(), account);
        else if (failureKind(answer.failure()) == StoreFailure::Kind::UnknownAccount)
            store.setErrorMessage(std::nullopt);
        else
            showFailure(answer.failure(),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试")));
    });
}

// True means the address has an account. False means it has none and the user agreed to register
// it. An empty result covers the rest: privacy not accepted, store gone, guard no longer holding,
// failed lookup or consent declined, so it must not be read as "not registered".
QCoro::Task<std::optional<bool>> SignInOperations::checkEmailRegistered(QString email)
{
    if (!m_context.store().privacyAccepted())
        co_return std::nullopt;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Guard guard = takeGuard();
    const Outcome<bool> registered
        = co_await settle(KelvraAuthAPI::lookupEmail(m_context.api(), email));
    if (!alive)
        co_return std::nullopt;
    if (!registered.succeeded()) {
        // A failure is shown just to the sign-in state that asked; after a change the result is
        // empty without a message.
        if (holds(guard))
            showFailure(registered.failure(),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试")));
        co_return std::nullopt;
    }
    if (!holds(guard))
        co_return std::nullopt;
    if (registered.value())
        co_return true;
    // This waits for the user's reply, which can take any length of time, so the store and the
    // guard are both tested again after it.
    const bool agreed = co_await alive->registrationConsent().request(emailConsentTarget(email));
    if (!alive || !agreed || !holds(guard))
        co_return std::nullopt;
    co_return false;
}

QCoro::Task<void> SignInOperations::sendEmailCode(QString email)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    beginStep();
    const Outcome<void> sent
        = co_await settle(KelvraAuthAPI::sendEmailCode(m_context.api(), email));
    if (!alive)
        co_return;
    // On success there is nothing to apply: beginStep already cleared the message, and endStep
    // takes the mark away.
    endStep([&] {
        if (!sent.succeeded())
            showFailure(sent.failure(),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证码发送失败，请重试")));
    });
}

QCoro::Task<void> SignInOperations::registerAccount(QString email, QString code, QString password,
                                                    QString name, QString username, QString phone,
                                                    QString phoneCode)
{
    SessionStore &store = m_context.store();
    if (store.isLoggingIn() || !store.privacyAccepted())
        co_return;
    const QPointer<SessionStore> alive = m_context.storePointer();
    // The mark goes up before the consent question, so a second registration or sign-in that tests
    // it is turned away while the user is still deciding.
    beginStep();
    // Taken before the question, so that a consent or sign-in change during the wait is noticed
    // both after the reply and after the request.
    const Guard guard = takeGuard();
    const bool agreed = co_await store.registrationConsent().request(emailConsentTarget(email));
    if (!alive)
        co_return;
    // Agreement alone is not enough: the privacy acceptance can have been withdrawn while the
    // question was open.
    if (!agreed || !holds(guard) || !store.privacyAccepted()) {
        // endStep is not needed as there is no answer to settle, but the mark from beginStep must
        // still come off or later steps would be refused as busy.
        m_context.areas().session().setLoggingIn(false);
        co_return;
    }
    // The request is filled by position, so the order of these values must follow the order of the
    // fields in RegistrationRequest.
    const Outcome<AuthenticationAnswer> answer = co_await settle(KelvraAuthAPI::registerAccount(
        m_context.api(),
        RegistrationRequest {email, code, password, name, username, phone, phoneCode}));
    if (!alive)
        co_return;
    endStep([&] {
        if (!holds(guard))
            return;
        if (answer.succeeded())
            applyEmailSignIn(answer.value(), email);
        else
            showFailure(answer.failure(),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注册失败，请重试")));
    });
}

// The request is not settled, so its failure reaches the awaiting caller. No store state is used
// after the await, hence no QPointer.
QCoro::Task<void> SignInOperations::sendPhoneCode(QString phone, QString captchaToken)
{
    co_await KelvraAuthAPI::sendPhoneCode(m_context.api(), phone, captchaToken);
}

// Unlike the e-mail check, the value returned is passwordReady, not whether the number is
// registered: a registered number without a ready password gives false. A failed lookup is thrown
// to the caller rather than turned into an empty result.
QCoro::Task<std::optional<bool>> SignInOperations::checkPhoneRegistered(QString phone)
{
    if (!m_context.store().privacyAccepted())
        co_return std::nullopt;
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Guard guard = takeGuard();
    const PhoneLookupResult lookup = co_await KelvraAuthAPI::lookupPhone(m_context.api(), phone);
    if (!alive || !holds(guard))
        co_return std::nullopt;
    // A number without an account needs consent before the caller gets a value; a registered one
    // skips the question.
    if (!lookup.registered) {
        const bool agreed
            = co_await alive->registrationConsent().request(phoneConsentTarget(phone));
        if (!alive || !agreed || !holds(guard))
            co_return std::nullopt;
    }
    co_return lookup.passwordReady;
}

// Takes a callable rather than a started task, so the mark is set before the request is created.
// The callable lives in this coroutine's frame, which also keeps a lambda's captures alive while
// the coroutine it returned is suspended.
template<typename T>
QCoro::Task<T> SignInOperations::whileBusy(std::function<QCoro::Task<T>()> request)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    m_context.areas().session().setLoggingIn(true);
    Outcome<T> outcome = co_await settle(request());
    // Settling first holds the exception back, so the mark can be cleared before it is thrown on.
    // With the store gone the failure still passes, but the session is left alone.
    if (!outcome.succeeded()) {
        if (alive)
            m_context.areas().session().setLoggingIn(false);
        std::rethrow_exception(outcome.failure());
    }
    // Throwing here lets callers use their `store` reference after the await without a test of
    // their own.
    if (!alive)
        throw StoreFailure::unauthorized();
    // On success the mark is still set. The caller must clear it, through finishSignIn or
    // directly, so that the sign-in and the end of the busy state can fall in one change.
    co_return std::move(outcome).take();
}

// `current` has to be worked out by the caller beforehand, because applySignIn replaces the token
// it is based on.
void SignInOperations::finishSignIn(bool current, const AuthenticationAnswer &answer)
{
    {
        StoreChangeBatch batch(m_context);
        if (current)
            applySignIn(answer.token, answer.viewer);
        m_context.areas().session().setLoggingIn(false);
    }
    // Thrown after the batch has closed, so the busy mark is already cleared when the caller
    // handles the failure.
    if (!current)
        throw StoreFailure::unauthorized();
}

QCoro::Task<void> SignInOperations::requireConsentIfNew(QString phone, Guard guard)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    const PhoneLookupResult lookup = co_await KelvraAuthAPI::lookupPhone(m_context.api(), phone);
    // The order matters: holds reads the store, so it may run just when the store is still there.
    if (!alive || !holds(guard))
        throw StoreFailure::unauthorized();
    if (lookup.registered)
        co_return;
    const bool agreed = co_await alive->registrationConsent().request(phoneConsentTarget(phone));
    if (!alive)
        throw StoreFailure::unauthorized();
    // Declining is reported as a cancellation, which lets callers tell the user's own choice from
    // a session that changed, reported as unauthorized.
    if (!agreed)
        throw TaskCancelled();
    if (!holds(guard))
        throw StoreFailure::unauthorized();
}

QCoro::Task<void> SignInOperations::loginWithPhoneCode(QString phone, QString code, bool bind)
{
    SessionStore &store = m_context.store();
    if (store.isLoggingIn())
        throw busyError();
    if (bind && !store.sessionToken())
        throw StoreFailure::unauthorized();
    // Empty when signed out, and the comparison at the end covers that too: empty before and empty
    // after still counts as the same session.
    const std::optional<QString> startToken = store.sessionToken();
    const Guard guard = takeGuard();
    // The checks inside the lambda run under whileBusy, so what they throw also clears the mark.
    // With `bind` the starting token goes along and no consent is asked; without it, privacy and
    // consent come first and no token is sent.
    const AuthenticationAnswer answer
        = co_await whileBusy<AuthenticationAnswer>([this, &store, phone, code, bind, startToken,
                                                    guard]() -> QCoro::Task<AuthenticationAnswer> {
              if (bind)
                  co_return co_await KelvraAuthAPI::submitPhoneCode(m_context.api(), phone, code,
                                                                    startToken);
              if (!store.privacyAccepted())
                  throw StoreFailure::unauthorized();
              co_await requireConsentIfNew(phone, guard);
              co_return co_await KelvraAuthAPI::submitPhoneCode(m_context.api(), phone, code,
                                                                std::nullopt);
          });
    finishSignIn(store.sessionToken() == startToken && holds(guard), answer);
}

QCoro::Task<void> SignInOperations::loginWithPhonePassword(QString phone, QString password,
                                                           QString code)
{
    SessionStore &store = m_context.store();
    if (store.isLoggingIn())
        throw busyError();
    const std::optional<QString> startToken = store.sessionToken();
    const Guard guard = takeGuard();
    const AuthenticationAnswer answer = co_await whileBusy<AuthenticationAnswer>(
        [this, &store, phone, password, code, guard]() -> QCoro::Task<AuthenticationAnswer> {
            if (!store.privacyAccepted())
                throw StoreFailure::unauthorized();
            // Setting a password with a code may create the account.
            if (!code.isEmpty())
                co_await requireConsentIfNew(phone, guard);
            // Reached without a lookup when the code is empty, so a plain password sign-in asks no
            // consent question.
            co_return co_await KelvraAuthAPI::submitPhonePassword(m_context.api(), phone, password,
                                                                  code);
        });
    finishSignIn(store.sessionToken() == startToken && holds(guard), answer);
}

QCoro::Task<void> SignInOperations::checkPhoneChangeCode(QString code)
{
    SessionStore &store = m_context.store();
    if (!store.sessionToken() || store.isLoggingIn())
        throw StoreFailure::unauthorized();
    // A copy, because the stored token can be replaced or cleared during the request and is
    // compared with this one afterwards.
    const QString token = *store.sessionToken();
    co_await whileBusy<void>([this, token, code] {
        return KelvraAuthAPI::checkPhoneChangeCode(m_context.api(), token, code);
    });
    // whileBusy leaves the mark set after success, and there is no answer to hand to finishSignIn,
    // so it is cleared here, before the token test can throw.
    m_context.areas().session().setLoggingIn(false);
    if (store.sessionToken() != token)
        throw StoreFailure::unauthorized();
}

QCoro::Task<void> SignInOperations::changePhone(QString oldPhone, QString oldCode, QString phone,
                                                QString code)
{
    SessionStore &store = m_context.store();
    if (!store.sessionToken() || store.isLoggingIn())
        throw StoreFailure::unauthorized();
    const QString token = *store.sessionToken();
    const PhoneChangeRequest request {oldPhone, oldCode, phone, code};
    const AuthenticationAnswer answer
        = co_await whileBusy<AuthenticationAnswer>([this, token, request] {
              return KelvraAuthAPI::changePhone(m_context.api(), token, request);
          });
    // The token alone decides whether the answer still applies; no guard is taken for a change on
    // an account already signed in.
    finishSignIn(store.sessionToken() == token, answer);
}

bool SignInOperations::beginOrganisationStep()
{
    beginStep();
    SessionStore &store = m_context.store();
    // Returning true leaves the busy mark set, so the caller must go on to endOrganisationStep.
    // Returning false means the step has already been ended here.
    if (store.sessionToken())
        return true;
    // An account still without an organisation cannot go on without a token, so its session is
    // cleared. The message is set last, so that nothing done while clearing can replace it.
    endStep([&store] {
        if (store.account() && store.account()->needsOrg)
            store.clearSession();
        store.setErrorMessage(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先登录")));
    });
    return false;
}

void SignInOperations::endOrganisationStep(const QString &token, const Guard &guard,
                                           const std::exception_ptr &failure,
                                           const QString &fallback,
                                           const std::function<void()> &applyAnswer)
{
    // A null `failure` means the request succeeded. A refused token is handled before `current` is
    // looked at, since clearSessionIfCurrent is given the token the step was sent with.
    endStep([&] {
        // A result for a session that has since ended or been replaced is dropped.
        const bool current = m_context.store().sessionToken() == token && holds(guard);
        if (failureKind(failure) == StoreFailure::Kind::Unauthorized)
            m_context.clearSessionIfCurrent(token);
        else if (failure && current)
            showFailure(failure, fallback);
        else if (!failure && current)
            applyAnswer();
    });
}

QCoro::Task<void> SignInOperations::createOrganization(QString orgName, QString personName,
                                                       QString avatarUrl)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    if (!beginOrganisationStep())
        co_return;
    const QString token = *m_context.store().sessionToken();
    const Guard guard = takeGuard();
    const Outcome<AuthenticationAnswer> answer = co_await settle(
        KelvraAuthAPI::createOrganization(m_context.api(), token, orgName, personName, avatarUrl));
    if (!alive)
        co_return;
    // The answer's value is read inside the callback, which runs just for a success; reading it
    // out here would also touch it after a failure.
    endOrganisationStep(token, guard, answer.failure(),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "创建没有完成，请再试一次")),
                        [&] { applySignIn(answer.value().token, answer.value().viewer); });
}

QCoro::Task<void> SignInOperations::joinOrganization(QString orgId, QString personName,
                                                     QString avatarUrl)
{
    co_await runJoin(JoinKind::Offer, orgId, personName, avatarUrl);
}

QCoro::Task<void> SignInOperations::joinOrganizationWithCode(QString code, QString personName,
                                                             QString avatarUrl)
{
    co_await runJoin(JoinKind::Code, code, personName, avatarUrl);
}

QCoro::Task<void> SignInOperations::runJoin(JoinKind kind, QString key, QString personName,
                                            QString avatarUrl)
{
    const QString joinFailed
        = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "加入没有完成，请再试一次"));
    const QPointer<SessionStore> alive = m_context.storePointer();
    if (!beginOrganisationStep())
        co_return;
    SessionStore &store = m_context.store();
    const QString token = *store.sessionToken();
    const Guard guard = takeGuard();
    const KelvraAPI &api = m_context.api();
    // Just the chosen branch is called, so one join request goes out.
    const Outcome<std::optional<AuthenticationAnswer>> answer = co_await settle(
        kind == JoinKind::Offer
            ? KelvraAuthAPI::joinOrganization(api, token, key, personName, avatarUrl)
            : KelvraAuthAPI::joinOrganizationWithCode(api, token, key, personName, avatarUrl));
    if (!alive)
        co_return;
    // An answer without a readable account, or one that could not be read at all, leaves the
    // join unconfirmed: it may have gone through. The account is read again below.
    const bool unconfirmed = answer.succeeded()
        ? !answer.value().has_value()
        : failureKind(answer.failure()) == StoreFailure::Kind::Unconfirmed;
    // A success without an account first shows the failure text; confirmJoin below removes it if
    // the join turns out to have worked. An account awaiting permission is signed in all the same,
    // with its message set afterwards so that it stays visible.
    endOrganisationStep(token, guard, answer.failure(), joinFailed, [&] {
        if (!answer.value()) {
            store.setErrorMessage(joinFailed);
            return;
        }
        applySignIn(answer.value()->token, answer.value()->viewer);
        if (store.account() && store.account()->awaitingAllow)
            store.setErrorMessage(
                kind == JoinKind::Offer
                    ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已被禁止登录"))
                    : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "这个部门还不能登录")));
    });
    // Runs after the step has ended, so the busy mark is already off while the account is read
    // again.
    if (unconfirmed)
        co_await confirmJoin(token, guard);
}

QCoro::Task<void> SignInOperations::confirmJoin(QString token, Guard guard)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    SessionStore &store = m_context.store();
    // endOrganisationStep may just have changed the session, so this is tested before another
    // request is sent.
    if (store.sessionToken() != token || !holds(guard))
        co_return;
    // A failure of this read is not shown; the message from the join stays in place.
    const Outcome<KelvraViewer> viewer = co_await settle(m_context.api().fetchViewer(token));
    if (!alive || !viewer.succeeded() || store.sessionToken() != token || !holds(guard))
        co_return;
    // The join went through after all: the account is the organisation's, as a confirmed join
    // leaves it. Otherwise the account stays as it was, with the message.
    if (viewer.value().needsOrg || !store.account() || !store.account()->needsOrg)
        co_return;
    // Reached when the stored account still needs an organisation and the one just read does not.
    // The join message is removed, and the existing token is kept because this read returns a
    // viewer without one.
    store.setErrorMessage(std::nullopt);
    applySignIn(token, viewer.value());
}

// An empty list can mean no session, a failure or no offers; the store's message is set for a
// failed read and cleared after a successful one.
QCoro::Task<QList<JoinOffer>> SignInOperations::loadJoinOffers()
{
    SessionStore &store = m_context.store();
    if (!store.sessionToken())
        co_return {};
    const QPointer<SessionStore> alive = m_context.storePointer();
    const QString token = *store.sessionToken();
    const Outcome<QList<JoinOffer>> offers
        = co_await settle(KelvraAuthAPI::fetchAccountJoinOffers(m_context.api(), token));
    if (!alive)
        co_return {};
    // A refused token is dealt with before the session comparison and without the fallback text.
    if (failureKind(offers.failure()) == StoreFailure::Kind::Unauthorized) {
        m_context.clearSessionIfCurrent(token);
        co_return {};
    }
    // Offers read for an earlier session are not shown to the next one.
    if (store.sessionToken() != token)
        co_return {};
    if (!offers.succeeded()) {
        showFailure(offers.failure(),
                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织没有列出来，请再试一次")));
        co_return {};
    }
    store.setErrorMessage(std::nullopt);
    co_return offers.value();
}

// Needs no session: the e-mail and code stand in for the token, so there is no token to compare
// afterwards.
QCoro::Task<QList<JoinOffer>> SignInOperations::findJoinOffers(QString email, QString code)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    const Outcome<QList<JoinOffer>> offers
        = co_await settle(KelvraAuthAPI::fetchJoinOffers(m_context.api(), email, code));
    if (!alive)
        co_return {};
    if (!offers.succeeded()) {
        showFailure(offers.failure(),
                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "组织没有列出来，请再试一次")));
        co_return {};
    }
    alive->setErrorMessage(std::nullopt);
    co_return offers.value();
}

QCoro::Task<void> SignInOperations::signInForDevelopment(QString account, QString password)
{
    const QPointer<SessionStore> alive = m_context.storePointer();
    // Not settled, so a failed login is thrown to the caller instead of becoming a message.
    const AuthenticationAnswer answer
        = co_await KelvraAuthAPI::login(m_context.api(), account, password);
    if (!alive)
        co_return;
    SessionAccount &session = m_context.areas().session();
    // Sets the session directly instead of through applySignIn, which would also save it, start
    // the watches and close the login. The reload is awaited here, so the tasks have been read by
    // the time this returns.
    session.setToken(answer.token);
    session.setSource(SessionSource::Account);
    session.applyViewer(answer.viewer);
    co_await m_context.areas().refresh().reloadTasksFromStart();
}
