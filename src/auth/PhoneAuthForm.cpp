/*
 * Holds what the user has typed and which step the form is on, and turns submits and captcha
 * results into coroutine calls on the store's sign-in operations. Setters and steps change members
 * and then emit changed, on which a view redraws. A code request runs from openCaptcha through a
 * ticketed token to requestSmsCode; a submit runs through runSubmit, which hands password forms to
 * submitPassword. One busy flag keeps these requests from overlapping. After each await the
 * coroutines check that the form still exists before they touch it, and most results count only
 * while it is active.
 */
#include "PhoneAuthForm.h"

#include "AuthInputRules.h"
#include "Clock.h"
#include "DetachedTask.h"
#include "KitText.h"
#include "PhoneCaptchaLog.h"
#include "RegistrationConsent.h"
#include "SessionStore.h"
#include "SignInOperations.h"
#include "StoreFailure.h"
#include "TaskCancelled.h"

#include <cmath>

namespace {

// The epoch stands for "no wait": measured against it, the remaining time is far below zero, so a
// new code may be requested at once.
QDateTime distantPast()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
}

} // namespace

PhoneAuthForm::PhoneAuthForm(SessionStore *store, Inputs inputs, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_inputs(std::move(inputs))
    , m_captchaAttempt(QUuid::createUuid())
    , m_resendAt(distantPast())
{
    // Sign-in progress and consent live in the store, not here, so its changes are passed on;
    // otherwise isWorking() could change with no redraw.
    connect(store, &SessionStore::changed, this, &PhoneAuthForm::changed);
}

PhoneAuthForm::~PhoneAuthForm() = default;

// The order of the tests decides when several inputs are set: with passwordAuth and binding both
// true, the result is PasswordSignIn.
PhoneAuthForm::Mode PhoneAuthForm::mode() const
{
    if (m_inputs.passwordAuth)
        return Mode::PasswordSignIn;
    if (m_inputs.changing)
        return Mode::Change;
    if (m_inputs.binding)
        return Mode::Binding;
    if (!m_inputs.registrationEmail.isEmpty())
        return Mode::Registration;
    return Mode::CodeSignIn;
}

// Snapshot that acceptCaptchaToken later compares with the live state. It uses m_target, the
// normalized number fixed by openCaptcha, not the text now in the row. Without a store the
// generation is 0.
PhoneAuthForm::CaptchaTicket PhoneAuthForm::captchaTicket() const
{
    quint64 generation = 0;
    if (m_store)
        generation = m_store->authenticationGeneration();
    return {m_captchaAttempt, m_target, generation};
}

QString PhoneAuthForm::normalizedPhone() const
{
    return AuthInputRules::normalizedPhone(m_phone);
}

// True while the store's registration consent has a target; openCaptcha and runSubmit then do
// nothing.
bool PhoneAuthForm::consentWaiting() const
{
    return m_store && m_store->registrationConsent().target().has_value();
}

// The store's clock is preferred so that m_resendAt and the countdown are measured on the same
// time source.
QDateTime PhoneAuthForm::now() const
{
    if (m_store)
        return m_store->clock().now();
    return QDateTime::currentDateTimeUtc();
}

// A form carrying a registration e-mail leaves the store's consent alone, so editing the number or
// hiding that form does not cancel it.
void PhoneAuthForm::invalidateConsent()
{
    if (m_inputs.registrationEmail.isEmpty() && m_store)
        m_store->registrationConsent().invalidate();
}

void PhoneAuthForm::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    phoneDidChange();
    emit changed();
}

// Drops everything that belonged to the previous number. The new attempt id makes outstanding
// captcha tickets stale, and the cleared password step sends a password form back to asking
// whether the number is registered. m_resendAt is kept, so a running countdown outlasts an edit;
// callers that want it gone reset it themselves. Emitting changed is also left to the caller.
void PhoneAuthForm::phoneDidChange()
{
    invalidateConsent();
    m_captchaAttempt = QUuid::createUuid();
    m_captcha = false;
    m_passwordStep.clear();
    m_loginPassword.clear();
    m_passwordAgain.clear();
    m_code.clear();
    m_note.clear();
}

void PhoneAuthForm::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
}

void PhoneAuthForm::setLoginPassword(const QString &password)
{
    if (password == m_loginPassword)
        return;
    m_loginPassword = password;
    emit changed();
}

void PhoneAuthForm::setPasswordAgain(const QString &password)
{
    if (password == m_passwordAgain)
        return;
    m_passwordAgain = password;
    emit changed();
}

// Emits nothing, since it only records where the focus already is.
void PhoneAuthForm::setFocused(std::optional<AuthField> field)
{
    m_focused = field;
}

// The old number is loaded only while m_originalPhone is empty, so showing the form again during
// the second change step keeps the new number already typed.
void PhoneAuthForm::appear()
{
    m_active = true;
    if (m_inputs.changing && m_originalPhone.isEmpty()) {
        if (m_store && m_store->account())
            m_originalPhone = m_store->account()->phone;
        // Set directly: the old number is the form's own, not an edit.
        m_phone = m_originalPhone;
    }
    emit changed();
}

// Retires the captcha in three ways: inactive form, fresh attempt id, dialog flag off. A request
// already running is not stopped; its coroutine sees m_active false and skips its notes and step
// changes. Listeners hear busyChanged(false) at once, while m_busy stays set until that request
// ends.
void PhoneAuthForm::disappear()
{
    m_active = false;
    m_captchaAttempt = QUuid::createUuid();
    m_captcha = false;
    invalidateConsent();
    emit busyChanged(false);
    emit changed();
}

void PhoneAuthForm::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
    emit changed();
}

// The id grows on every call, so refusing the same field twice gives it a new token each time.
// After Phone is shaken as 1 and then Code as 2, shakeToken gives 2 for Code and 0 for Phone.
void PhoneAuthForm::shake(const AuthFieldSet &fields)
{
    m_shaken = fields;
    ++m_shakeID;
    emit changed();
}

qint64 PhoneAuthForm::remainingSeconds(const QDateTime &resendAt, const QDateTime &now)
{
    const qint64 ms = now.msecsTo(resendAt);
    // Rounding up keeps the button blocked through the last fraction: 59001 ms gives 60, 1 ms
    // gives 1, and 0 or -500 ms gives 0, which sendLabel and isSendEnabled treat as free.
    return qint64(std::ceil(double(ms) / 1000.0));
}

QString PhoneAuthForm::sendLabel(qint64 remaining)
{
    if (remaining < 1)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "发送"));
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "%1秒")).arg(remaining);
}

qint64 PhoneAuthForm::remainingSeconds() const
{
    return remainingSeconds(m_resendAt, now());
}

QString PhoneAuthForm::sendLabel() const
{
    return sendLabel(remainingSeconds());
}

bool PhoneAuthForm::isSendEnabled() const
{
    return AuthInputRules::isValidPhone(normalizedPhone()) && !m_busy && remainingSeconds() < 1
        && !(m_store && m_store->isLoggingIn());
}

bool PhoneAuthForm::isWorking() const
{
    return m_busy || (m_store && m_store->isLoggingIn());
}

QString PhoneAuthForm::primaryTitleKey() const
{
    if (isWorking())
        return QStringLiteral("处理中");
    if (m_inputs.changing)
        return m_newPhoneStep ? QStringLiteral("确认更改") : QStringLiteral("下一步");
    if (m_inputs.binding)
        return QStringLiteral("验证并绑定");
    return QStringLiteral("下一步");
}

// In password sign-in the code is needed only for the "setup" and "reset" steps; before the number
// is checked (empty step) and for "login" the card stays hidden.
bool PhoneAuthForm::showsCodeCard() const
{
    return !m_inputs.passwordAuth
        || (!m_passwordStep.isEmpty() && m_passwordStep != QLatin1String("login"));
}

bool PhoneAuthForm::showsPasswordCard() const
{
    return m_inputs.passwordAuth && !m_passwordStep.isEmpty();
}

bool PhoneAuthForm::showsRepeatCard() const
{
    return showsPasswordCard() && m_passwordStep != QLatin1String("login");
}

bool PhoneAuthForm::showsForgotPassword() const
{
    return m_inputs.passwordAuth && m_passwordStep == QLatin1String("login");
}

// "reset" then behaves like "setup" in submitPassword: a valid code and two equal passwords are
// required. The number stays, and so does any running countdown.
void PhoneAuthForm::forgotPassword()
{
    m_passwordStep = QStringLiteral("reset");
    m_loginPassword.clear();
    m_passwordAgain.clear();
    m_code.clear();
    m_note.clear();
    emit changed();
}

// m_phone is set before phoneDidChange, which clears the entered code. The old code must be
// confirmed again, so the stored one is dropped, and the countdown is lifted so a code can be
// requested right away.
void PhoneAuthForm::backToOldNumber()
{
    m_newPhoneStep = false;
    m_phone = m_originalPhone;
    phoneDidChange();
    m_oldCode.clear();
    m_resendAt = distantPast();
    emit changed();
}

void PhoneAuthForm::openCaptcha()
{
    if (!m_store || !m_store->privacyAccepted() || consentWaiting() || m_captcha || m_busy
        || m_store->isLoggingIn())
        return;
    const QString number = normalizedPhone();
    if (!AuthInputRules::isValidPhone(number)) {
        m_note.clear();
        shake({AuthField::Phone});
        return;
    }
    m_focused.reset();
    emit focusRequested(std::nullopt);
    // Target and attempt must be set before changed is emitted, because the view takes its ticket
    // from them while drawing the dialog.
    m_target = number;
    m_captchaAttempt = QUuid::createUuid();
    m_note.clear();
    qCInfo(lcPhoneCaptcha, "Challenge opened");
    m_captcha = true;
    emit changed();
}

void PhoneAuthForm::closeCaptcha()
{
    if (!m_captcha)
        return;
    m_captcha = false;
    emit changed();
}

// A token counts only if the form is active, the dialog is open, and attempt, number and account
// generation all match the ticket. A second token for the same attempt fails too, because the
// first one cleared m_captcha.
void PhoneAuthForm::acceptCaptchaToken(const QString &token, const CaptchaTicket &ticket)
{
    const bool current = m_active && m_captcha && m_captchaAttempt == ticket.attempt
        && normalizedPhone() == ticket.number && m_store
        && m_store->authenticationGeneration() == ticket.generation;
    if (!current) {
        qCInfo(lcPhoneCaptcha, "Discarded result for an inactive challenge");
        return;
    }
    qCInfo(lcPhoneCaptcha, "Challenge result accepted; closing dialog");
    m_captcha = false;
    // Emitted before the request starts, so the dialog is taken down first.
    emit changed();
    runDetached(requestSmsCode(token, ticket.number), "PhoneAuthForm: requestSmsCode");
}

void PhoneAuthForm::captchaFailed(const QString &text, const QUuid &attempt)
{
    if (!m_active || !m_captcha || m_captchaAttempt != attempt)
        return;
    m_captcha = false;
    setNote(text);
    emit changed();
}

QCoro::Task<void> PhoneAuthForm::requestSmsCode(QString token, QString number)
{
    // The form can be destroyed while the request is suspended; this pointer is tested before any
    // member is used again.
    QPointer<PhoneAuthForm> self(this);
    if (!m_active || !m_store || !m_store->privacyAccepted() || normalizedPhone() != number
        || m_busy || m_store->isLoggingIn())
        co_return;
    setBusy(true);
    qCInfo(lcPhoneCaptcha, "Requesting SMS code");
    std::exception_ptr failure;
    try {
        co_await m_store->signIn().sendPhoneCode(number, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // If the number was edited or the form hidden meanwhile, the outcome is only logged: no note,
    // and no 60-second wait for a number that is no longer entered.
    const bool current = m_active && normalizedPhone() == number;
    if (!failure) {
        qCInfo(lcPhoneCaptcha, "SMS request succeeded");
        if (current) {
            m_resendAt = now().addSecs(60);
            setNote(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证码已发送")), true);
        }
    } else {
        qCInfo(lcPhoneCaptcha, "SMS request failed");
        if (current)
            showFailure(failure, false);
    }
    setBusy(false);
    emit changed();
}

// The note of a failure: the error's message (a key or the service's text); nothing for a
// cancellation.
void PhoneAuthForm::showFailure(const std::exception_ptr &failure, bool throughProblems)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled &) {
        return;
    } catch (...) {
        text = failureText(failure, StoreFailure::defaultMessage());
    }
    if (throughProblems)
        showProblem(text);
    else
        setNote(text);
}

void PhoneAuthForm::submit()
{
    runDetached(runSubmit(), "PhoneAuthForm: runSubmit");
}

// Checks run from cheap to costly: state, number, then code, each refusal shaking its field
// without a request. Password forms branch off before the code check, since their first step has
// no code.
QCoro::Task<void> PhoneAuthForm::runSubmit()
{
    QPointer<PhoneAuthForm> self(this);
    if (!m_active || consentWaiting() || m_busy || !m_store || m_store->isLoggingIn())
        co_return;
    const QString number = normalizedPhone();
    if (!AuthInputRules::isValidPhone(number)) {
        m_note.clear();
        shake({AuthField::Phone});
        co_return;
    }
    if (m_inputs.passwordAuth) {
        co_await submitPassword(number);
        co_return;
    }
    if (!AuthInputRules::isValidCode(m_code)) {
        m_note.clear();
        shake({AuthField::Code});
        co_return;
    }
    setBusy(true);
    SessionStore *store = m_store;
    std::exception_ptr failure;
    try {
        if (m_inputs.changing && !m_newPhoneStep) {
            // The copy ensures that the code kept for changePhone is the one that was checked,
            // whatever m_code holds after the await.
            const QString code = m_code;
            co_await store->signIn().checkPhoneChangeCode(code);
            if (self && m_active) {
                m_oldCode = code;
                m_code.clear();
                m_phone.clear();
                // Clears the old number's leftovers before the second step begins. m_oldCode is
                // not among them, as changePhone needs it together with the original number.
                phoneDidChange();
                m_newPhoneStep = true;
                m_resendAt = distantPast();
            }
        } else if (m_inputs.changing) {
            co_await store->signIn().changePhone(m_originalPhone, m_oldCode, number, m_code);
            if (self && m_active)
                emit completed();
        } else if (!m_inputs.registrationEmail.isEmpty()) {
            const QString name = AuthInputRules::registrationName(m_inputs.registrationEmail);
            co_await store->signIn().registerAccount(
                m_inputs.registrationEmail, m_inputs.registrationCode,
                m_inputs.registrationPassword, name, QString(), number, m_code);
            // Besides a thrown failure, an error message left on the store after registration is
            // shown as well.
            if (self && m_store && m_store->errorMessage())
                showProblem(*m_store->errorMessage());
        } else {
            co_await store->signIn().loginWithPhoneCode(number, m_code, m_inputs.binding);
            if (self && m_inputs.binding && m_active) {
                setNote(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "手机号已绑定")), true);
                m_code.clear();
                emit completed();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && m_active)
        showFailure(failure, true);
    // Runs even when the form is inactive, so a form shown again later is not stuck as busy.
    setBusy(false);
    emit changed();
}

// Walks by m_passwordStep: empty asks whether the number is registered and picks "login" or
// "setup"; "login" sends the password with an empty code; other steps also need a valid code and a
// matching repeat. The password length is checked first in each of the later steps.
QCoro::Task<void> PhoneAuthForm::submitPassword(QString number)
{
    QPointer<PhoneAuthForm> self(this);
    // runSubmit must hand over before setting busy itself, or this check would end every password
    // submit.
    if (m_busy)
        co_return;
    setBusy(true);
    SessionStore *store = m_store;
    std::exception_ptr failure;
    try {
        if (m_passwordStep.isEmpty()) {
            m_focused.reset();
            emit focusRequested(std::nullopt);
            const std::optional<bool> registered
                = co_await store->signIn().checkPhoneRegistered(number);
            // An answer for a number edited since is ignored, and an empty answer leaves the step
            // as it was, so the user can submit again.
            if (self && m_active && normalizedPhone() == number && registered) {
                m_passwordStep = *registered ? QStringLiteral("login") : QStringLiteral("setup");
                if (*registered)
                    emit focusRequested(AuthField::Password);
                else
                    emit focusRequested(AuthField::Code);
            }
        } else if (!AuthInputRules::isAllowedPasswordLength(m_loginPassword)) {
            m_note.clear();
            shake({AuthField::Password});
        } else if (m_passwordStep == QLatin1String("login")) {
            co_await store->signIn().loginWithPhonePassword(number, m_loginPassword, QString());
        } else if (!AuthInputRules::isValidCode(m_code)) {
            m_note.clear();
            shake({AuthField::Code});
        } else if (m_loginPassword != m_passwordAgain) {
            m_note.clear();
            shake({AuthField::Password, AuthField::PasswordAgain});
        } else {
            co_await store->signIn().loginWithPhonePassword(number, m_loginPassword, m_code);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure && m_active && normalizedPhone() == number)
        showFailure(failure, true);
    setBusy(false);
    emit changed();
}

// Known messages shake their field and clear the note; others become the note. Matching is by
// exact text, so a message worded differently from its key here falls through to the note.
void PhoneAuthForm::showProblem(const QString &text)
{
    static const QHash<QString, AuthFieldSet> rows {
        {QStringLiteral("手机号格式有误"), {AuthField::Phone}},
        {QStringLiteral("请输入不同的新手机号"), {AuthField::Phone}},
        {QStringLiteral("手机号或验证码错误"), {AuthField::Code}},
        {QStringLiteral("验证码错误"), {AuthField::Code}},
        {QStringLiteral("手机号或密码错误"), {AuthField::Password}},
        {QString::fromUtf8("密码需6\u2013128位"), {AuthField::Password}},
    };
    const auto found = rows.constFind(text);
    // A password message while no password row shows (the phone step of an e-mail
    // registration) is said in the note instead.
    const bool rowShown
        = found == rows.constEnd() || !found->contains(AuthField::Password) || showsPasswordCard();
    if (found != rows.constEnd() && rowShown) {
        m_note.clear();
        shake(*found);
        return;
    }
    setNote(text);
    emit changed();
}

// Does not emit changed; callers do that. Leaving out success marks the text as a problem.
void PhoneAuthForm::setNote(const QString &text, bool success)
{
    m_note = text;
    m_noteIsSuccess = success;
}

QUrl PhoneAuthForm::serviceBaseURL() const
{
    return m_store ? m_store->serviceBaseURL() : QUrl();
}
