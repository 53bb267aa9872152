/*
 * Drives sign-in, registration and joining an organisation as one state object over the session
 * store. step() works out the page from the chosen method, the e-mail flow and the account's open
 * requirements, so no current step is stored. Input arrives through the setters; the submit
 * coroutines check it, shake and focus the row at fault, or call the store's sign-in operations.
 * Results return through the store's changed signal, where onStoreChanged() compares them with the
 * values last seen. Coroutines can outlive the object, so those that touch it after waiting test a
 * guarded pointer first.
 */
#include "AuthEntry.h"
#include "SessionStore.h"

#include "AuthInputRules.h"
#include "CancellableSleep.h"
#include "DetachedTask.h"
#include "KitText.h"
#include "RegistrationConsent.h"
#include "Scheduler.h"
#include "SignInOperations.h"

// The store must not be null here, as it is read without a check. Later methods test m_store
// because the guarded pointer becomes null when the store is destroyed. The seen values start from
// the present state, so that the first signal reacts only to real differences.
AuthEntry::AuthEntry(SessionStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
    if (store->account())
        m_seenOpenId = store->account()->openId;
    m_seenError = store->errorMessage();
    m_seenSignedIn = store->isSignedIn();
    // Follows later changes of the signed-in state only; a store that is already signed in does
    // not set it.
    m_lifted = false;
    connect(store, &SessionStore::changed, this, &AuthEntry::onStoreChanged);
}

AuthEntry::~AuthEntry()
{
    // armSend() and countDown() sleep on this token, and a running offers load has its own.
    // Cancelling both tells them to do nothing more when they resume.
    m_lifetime.cancel();
    if (m_offersCancel)
        m_offersCancel->cancel();
}

// True without an account, and also with one that has no open requirement left.
bool AuthEntry::isSignInPhase() const
{
    if (!m_store || !m_store->account())
        return true;
    const KelvraAccount &account = *m_store->account();
    return !account.needsPhone && !account.awaitingAllow && !account.needsOrg;
}

// The order sets the priority: an account that needs both a phone and an organisation shows
// PhoneBinding first. Past the account checks a method is always chosen, since choicesShowing()
// has caught the case without one, so the last return means Method::Email.
AuthEntry::Step AuthEntry::step() const
{
    if (choicesShowing())
        return Step::Choices;
    if (m_store && m_store->account()) {
        const KelvraAccount &account = *m_store->account();
        if (account.needsPhone)
            return Step::PhoneBinding;
        if (account.awaitingAllow)
            return Step::Barred;
        if (account.needsOrg)
            return Step::Organisation;
    }
    if (m_emailPhoneStep)
        return Step::EmailPhoneStep;
    if (m_method == Method::Phone)
        return Step::PhoneMethod;
    return Step::EmailMethod;
}

bool AuthEntry::typewriterAnimates(bool sceneActive, bool reduceMotion) const
{
    return isSignInPhase() && !m_emailPhoneStep && sceneActive && !reduceMotion;
}

bool AuthEntry::isBusy() const
{
    return m_looking || (m_store && m_store->isLoggingIn());
}

AuthFieldSet AuthEntry::visibleFields() const
{
    switch (step()) {
    case Step::EmailMethod:
        if (!m_revealed)
            return {AuthField::Email};
        if (m_mode == QString::fromUtf8(signInMode))
            return {AuthField::Email, AuthField::Password};
        return {AuthField::Email, AuthField::Code, AuthField::Password, AuthField::PasswordAgain};
    case Step::Organisation:
        if (m_orgMode == QString::fromUtf8(createMode))
            return {AuthField::OrgName, AuthField::PersonName};
        if (m_selectedOrgId.isEmpty())
            return {AuthField::Invite, AuthField::PersonName};
        return {AuthField::PersonName};
    // The other steps have no rows of this object, so a store error about a field stays as text
    // there instead of becoming a shake.
    default:
        return {};
    }
}

// Identifies the account the offers belong to: openId "u1" gives "session-u1". The key is never
// empty, so it differs from the initial m_loadedOffersKey and the first check loads.
QString AuthEntry::offersKey() const
{
    QString openId;
    if (m_store && m_store->account())
        openId = m_store->account()->openId;
    return QStringLiteral("session-") + openId;
}

// Shows the remaining seconds while waiting: 60 gives "60秒", and 0 brings "发送" back.
QString AuthEntry::codeSendLabel() const
{
    if (m_codeWait < 1)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "发送"));
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "%1秒")).arg(m_codeWait);
}

bool AuthEntry::isCodeSendEnabled() const
{
    return m_sendArmed && !isBusy() && m_codeWait == 0;
}

// Records the focus and asks the view to move it, whereas setFocused() only records it and emits
// nothing.
void AuthEntry::setFocus(std::optional<AuthField> field)
{
    m_focused = field;
    emit focusRequested(field);
}

void AuthEntry::setFocused(std::optional<AuthField> field)
{
    m_focused = field;
}

// An empty method leads back to the choices during the sign-in phase. The typed address is kept,
// but a pending consent and the old message are dropped, as they belong to the form being left.
void AuthEntry::chooseMethod(std::optional<Method> method)
{
    setFocus(std::nullopt);
    if (m_store) {
        m_store->registrationConsent().invalidate();
        m_store->setErrorMessage(std::nullopt);
    }
    m_method = method;
    emit methodChanged();
    emit changed();
}

void AuthEntry::revealFields(bool shown, const QString &mode)
{
    m_revealed = shown;
    m_mode = mode;
    // Emitted after the new state is stored but before changed(), so that the form can prepare its
    // animation before it redraws the rows. Focus comes last, when a directly connected view has
    // already shown the row.
    emit fieldsRevealing();
    emit changed();
    if (!shown)
        setFocus(AuthField::Email);
    else if (mode == QString::fromUtf8(signInMode))
        setFocus(AuthField::Password);
    else
        setFocus(AuthField::Code);
}

void AuthEntry::shakeFields(const AuthFieldSet &fields)
{
    if (m_store)
        m_store->setErrorMessage(std::nullopt);
    m_shaken = fields;
    // The number lets the same row shake twice in a row: its shakeToken() goes from 3 to 4
    // although the set of fields is unchanged.
    ++m_shakeID;
    emit changed();
}

void AuthEntry::onStoreChanged()
{
    if (!m_store)
        return;
    QString openId;
    if (m_store->account())
        openId = m_store->account()->openId;
    // Has to be worked out before m_seenOpenId is overwritten, since it compares the last seen
    // account with the present one.
    const bool accountGone = !m_store->account() && !m_seenOpenId.isEmpty();
    m_seenOpenId = openId;

    const std::optional<QString> error = m_store->errorMessage();
    if (error != m_seenError) {
        m_seenError = error;
        if (error) {
            const AuthFieldSet fields = AuthInputRules::fieldsToShake(*error);
            // A message about a row that is not on screen stays as text, so that the person
            // sees it (the phone form of a registration shows password messages so).
            if (!fields.isEmpty() && fields.intersects(visibleFields())) {
                // Forgotten before the store's message is cleared, so a nested call finds no
                // difference. It also lets the same message shake the rows again next time.
                m_seenError.reset();
                m_shaken = fields;
                ++m_shakeID;
                m_store->setErrorMessage(std::nullopt);
            }
        }
    }

    const bool signedIn = m_store->isSignedIn();
    if (signedIn != m_seenSignedIn) {
        m_seenSignedIn = signedIn;
        m_lifted = signedIn;
        emit liftedChanged(signedIn);
    }
    // When the account disappears, the entry returns to the choice of method.
    if (accountGone)
        chooseMethod(std::nullopt);
    if (step() == Step::Organisation)
        ensureOffersLoaded();
    emit changed();
}

// Enter submits the organisation only when the account needs one; otherwise it advances the e-mail
// step.
void AuthEntry::submitFromKeyboard()
{
    if (isBusy())
        return;
    if (!m_store || !m_store->account() || !m_store->account()->needsOrg)
        runDetached(submitEmailStep(), "AuthEntry: submitEmailStep");
    else
        runDetached(submitOrganization(), "AuthEntry: submitOrganization");
}

void AuthEntry::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    if (m_store)
        m_store->registrationConsent().invalidate();
    const QString filtered = AuthInputRules::filteredEmailInput(email);
    m_email = filtered;
    // The open rows were chosen by a lookup of the old address. Any edit therefore clears the code
    // and both passwords and closes the form to the e-mail row, and the next submit looks the new
    // address up.
    if (m_revealed) {
        m_code.clear();
        m_password.clear();
        m_passwordAgain.clear();
        m_sendArmed = false;
        if (m_store)
            m_store->setErrorMessage(std::nullopt);
        m_revealed = false;
        m_mode = QString::fromUtf8(registerMode);
        setFocus(AuthField::Email);
    }
    emit changed();
}

void AuthEntry::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
}

// Filtered before the comparison, so input that differs only in characters the filter drops
// changes nothing.
void AuthEntry::setPassword(const QString &password)
{
    const QString filtered = AuthInputRules::filteredPasswordInput(password);
    if (filtered == m_password)
        return;
    m_password = filtered;
    emit changed();
}

void AuthEntry::setPasswordAgain(const QString &password)
{
    const QString filtered = AuthInputRules::filteredPasswordInput(password);
    if (filtered == m_passwordAgain)
        return;
    m_passwordAgain = filtered;
    emit changed();
}

void AuthEntry::setPhoneFormBusy(bool busy)
{
    if (busy == m_phoneFormBusy)
        return;
    m_phoneFormBusy = busy;
    emit changed();
}

// m_revealed, m_mode, the code and the passwords stay, so the registration form returns as it was
// filled in.
void AuthEntry::leaveEmailPhoneStep()
{
    m_emailPhoneStep = false;
    if (m_store)
        m_store->setErrorMessage(std::nullopt);
    emit changed();
}

void AuthEntry::setLoginPolicy(std::optional<MacLegalPolicy> policy)
{
    m_loginPolicy = policy;
    emit changed();
}

// One submit action serves three stages. With the rows closed it looks the address up and opens
// the sign-in or registration rows; in sign-in mode it logs in; in registration mode it only
// checks the input and moves on to EmailPhoneStep, without registering anything itself.
QCoro::Task<void> AuthEntry::submitEmailStep()
{
    QPointer<AuthEntry> self(this);
    if (isBusy() || !m_store)
        co_return;
    const QString e = AuthInputRules::normalizedEmail(m_email);
    if (!AuthInputRules::isValidEmail(e)) {
        shakeFields({AuthField::Email});
        co_return;
    }
    SessionStore *store = m_store;
    if (!m_revealed) {
        setFocus(std::nullopt);
        // Makes isBusy() true during the lookup, so a second submit returns at once.
        m_looking = true;
        emit changed();
        const std::optional<bool> registered = co_await store->signIn().checkEmailRegistered(e);
        if (!self)
            co_return;
        m_looking = false;
        emit changed();
        // No answer, or an address edited during the lookup, leaves the rows closed: the result
        // would describe a different address.
        if (!registered || AuthInputRules::normalizedEmail(m_email) != e)
            co_return;
        m_store->setErrorMessage(std::nullopt);
        if (*registered) {
            revealFields(true, QString::fromUtf8(signInMode));
        } else {
            // The send button starts disarmed and armSend() enables it after a short delay, once
            // the rows have opened.
            m_sendArmed = false;
            revealFields(true, QString::fromUtf8(registerMode));
            runDetached(armSend(), "AuthEntry: armSend");
        }
        co_return;
    }
    if (m_mode == QString::fromUtf8(signInMode)) {
        if (m_password.isEmpty()) {
            shakeFields({AuthField::Password});
            setFocus(AuthField::Password);
            co_return;
        }
        co_await store->signIn().loginWithPassword(e, m_password);
        co_return;
    }
    if (m_code.trimmed().isEmpty()) {
        shakeFields({AuthField::Code});
        setFocus(AuthField::Code);
    } else if (!AuthInputRules::isAllowedPasswordLength(m_password)) {
        // Checked before anything is sent: 6 to 128 characters.
        shakeFields({AuthField::Password});
        setFocus(AuthField::Password);
    } else if (m_password != m_passwordAgain) {
        shakeFields({AuthField::Password, AuthField::PasswordAgain});
        setFocus(AuthField::PasswordAgain);
    } else {
        m_emailPhoneStep = true;
        m_store->setErrorMessage(std::nullopt);
        emit changed();
    }
}

QCoro::Task<void> AuthEntry::armSend()
{
    QPointer<AuthEntry> self(this);
    const CancelToken cancel = m_lifetime.token();
    co_await cancellableSleep(Scheduler::system(), 320, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    m_sendArmed = true;
    emit changed();
}

// Sends only when the button is armed, nothing is busy and no wait is running. A wait starts only
// if the store holds no error afterwards, so a failed send can be repeated at once.
QCoro::Task<void> AuthEntry::requestEmailCode()
{
    QPointer<AuthEntry> self(this);
    if (!m_store || !isCodeSendEnabled())
        co_return;
    const QString e = AuthInputRules::normalizedEmail(m_email);
    co_await m_store->signIn().sendEmailCode(e);
    if (!self || !m_store)
        co_return;
    const std::optional<QString> error = m_store->errorMessage();
    // The address turned out to be registered already, so the form changes to sign-in instead of
    // showing an error. The mode is set directly, without revealFields(), so no animation is
    // announced and the focus stays.
    if (error && error->contains(QStringLiteral("已经注册"))) {
        m_store->setErrorMessage(std::nullopt);
        m_mode = QString::fromUtf8(signInMode);
        emit changed();
        co_return;
    }
    if (!error) {
        m_codeWait = 60;
        emit changed();
        runDetached(countDown(), "AuthEntry: countDown");
    }
}

QCoro::Task<void> AuthEntry::countDown()
{
    QPointer<AuthEntry> self(this);
    const CancelToken cancel = m_lifetime.token();
    while (self && m_codeWait > 0) {
        co_await cancellableSleep(Scheduler::system(), 1000, cancel);
        if (!self || cancel.isCancelled())
            co_return;
        // One step per 1000 ms: from 60 the button is free again after about a minute. Each step
        // emits changed() so that the label follows.
        --m_codeWait;
        emit changed();
    }
}

void AuthEntry::setOrgMode(const QString &mode)
{
    if (mode == m_orgMode)
        return;
    m_orgMode = mode;
    emit changed();
}

void AuthEntry::setOrgName(const QString &name)
{
    m_orgName = name;
    emit changed();
}

void AuthEntry::setInvite(const QString &invite)
{
    m_invite = invite;
    emit changed();
}

void AuthEntry::setPersonName(const QString &name)
{
    m_personName = name;
    emit changed();
}

// The image is kept for display and the data URL is what submitOrganization() sends, so both are
// set and cleared together.
void AuthEntry::setAvatar(const QImage &image, const QString &dataURL)
{
    m_avatarImage = image;
    m_avatarDataURL = dataURL;
    emit changed();
}

void AuthEntry::clearAvatar()
{
    m_avatarImage = QImage();
    m_avatarDataURL.clear();
    emit changed();
}

// A chosen offer hides the invite row and takes precedence over a typed invite code.
void AuthEntry::chooseOffer(const QString &id)
{
    if (m_store)
        m_store->setErrorMessage(std::nullopt);
    m_selectedOrgId = id;
    emit changed();
}

// The typed invite code was never cleared, so it counts again once the offer is deselected.
void AuthEntry::cancelOffer()
{
    if (m_store)
        m_store->setErrorMessage(std::nullopt);
    m_selectedOrgId.clear();
    emit changed();
}

// Runs at each store change during the organisation step; the key comparison keeps it from
// starting a load every time.
void AuthEntry::ensureOffersLoaded()
{
    if (offersKey() != m_loadedOffersKey)
        runDetached(loadOffers(), "AuthEntry: loadOffers");
}

QCoro::Task<void> AuthEntry::loadOffers()
{
    const QString key = offersKey();
    // Recorded before the load finishes, so store changes in the meantime do not start a second
    // one. A direct call of loadOffers() still loads again and cancels the load before it.
    m_loadedOffersKey = key;
    if (m_offersCancel)
        m_offersCancel->cancel();
    m_offersCancel = std::make_unique<CancelSource>();
    co_await runOffersLoad(key);
}

// The key is taken by value because it is compared after the wait, when m_loadedOffersKey may
// already name another account.
QCoro::Task<void> AuthEntry::runOffersLoad(QString key)
{
    QPointer<AuthEntry> self(this);
    const CancelToken cancel = m_offersCancel->token();
    if (!m_store || !m_store->account() || !m_store->account()->needsOrg)
        co_return;
    const QList<JoinOffer> offers = co_await m_store->signIn().loadJoinOffers();
    // An answer is dropped if a newer load replaced this one or the account changed while it was
    // under way.
    if (!self || cancel.isCancelled() || offersKey() != key)
        co_return;
    m_offers = offers;
    const bool listed = std::any_of(m_offers.cbegin(), m_offers.cend(), [this](const JoinOffer &o) {
        return o.id() == m_selectedOrgId;
    });
    // A selection missing from the new list is cleared, which brings the invite row back.
    if (!listed)
        m_selectedOrgId.clear();
    emit changed();
}

// Checks the name first, then what the mode needs: an organisation name to create, or an offer or
// invite code to join. Values are trimmed, so a name of spaces counts as empty. The first failing
// check shakes and focuses its row and nothing is sent.
QCoro::Task<void> AuthEntry::submitOrganization()
{
    if (!m_store || m_store->isLoggingIn())
        co_return;
    const QString person = m_personName.trimmed();
    if (person.isEmpty()) {
        shakeFields({AuthField::PersonName});
        setFocus(AuthField::PersonName);
        co_return;
    }
    const QString organisation = m_orgName.trimmed();
    const QString joinCode = m_invite.trimmed();
    const bool creating = m_orgMode == QString::fromUtf8(createMode);
    if (creating && organisation.isEmpty()) {
        shakeFields({AuthField::OrgName});
        setFocus(AuthField::OrgName);
        co_return;
    }
    if (!creating && joinCode.isEmpty() && m_selectedOrgId.isEmpty()) {
        shakeFields({AuthField::Invite});
        setFocus(AuthField::Invite);
        co_return;
    }
    SessionStore *store = m_store;
    // With an offer selected and a code typed as well, the offer is used and the code is ignored.
    if (creating)
        co_await store->signIn().createOrganization(organisation, person, m_avatarDataURL);
    else if (!m_selectedOrgId.isEmpty())
        co_await store->signIn().joinOrganization(m_selectedOrgId, person, m_avatarDataURL);
    else
        co_await store->signIn().joinOrganizationWithCode(joinCode, person, m_avatarDataURL);
}

void AuthEntry::disappear()
{
    if (m_store)
        m_store->registrationConsent().invalidate();
}

std::optional<QString> AuthEntry::errorMessage() const
{
    return m_store ? m_store->errorMessage() : std::nullopt;
}

bool AuthEntry::isLoggingIn() const
{
    return m_store && m_store->isLoggingIn();
}

void AuthEntry::signOut()
{
    if (m_store)
        m_store->clearSession();
}

LegalPages AuthEntry::legalPages() const
{
    return m_store->legalPages();
}

RegistrationConsent *AuthEntry::registrationConsent() const
{
    return m_store ? &m_store->registrationConsent() : nullptr;
}

PhoneAuthForm *AuthEntry::makePhoneForm(PhoneAuthForm::Inputs inputs, QObject *parent) const
{
    return new PhoneAuthForm(m_store, std::move(inputs), parent);
}
