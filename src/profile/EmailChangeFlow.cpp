/*
 * Keeps the state of the e-mail change and talks to the store for it. m_oldEmailVerified decides
 * the step, and with it the wait key, the kind of code requested and what confirmStep() does. The
 * code accepted in step one is kept and handed over again in step two. After each wait the
 * coroutines check that the flow still exists before they touch a member. Input that fails a check
 * and requests that fail both end in refuse(), which raises the shake count.
 */
#include "EmailChangeFlow.h"

#include "AccountOperations.h"
#include "Clock.h"
#include "KelvraAccount.h"
#include "KitText.h"
#include "PhoneAuthForm.h"
#include "SessionStore.h"

#include <cmath>

EmailChangeFlow::EmailChangeFlow(SessionStore *store, const Clock *clock, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_clock(clock)
{ }

QDateTime EmailChangeFlow::now() const
{
    return (m_clock ? *m_clock : Clock::system()).now();
}

bool EmailChangeFlow::isWorking() const
{
    return m_sendingCode || (m_store && m_store->isLoggingIn());
}

void EmailChangeFlow::setNextEmail(const QString &text)
{
    if (m_nextEmail == text)
        return;
    // In step one the code belongs to the current address, so editing the new one leaves it alone.
    m_nextEmail = text;
    // A new address needs its own code.
    if (m_oldEmailVerified)
        m_emailCode.clear();
    emit changed();
}

void EmailChangeFlow::setEmailCode(const QString &text)
{
    if (m_emailCode == text)
        return;
    m_emailCode = text;
    emit changed();
}

void EmailChangeFlow::setFocus(std::optional<AuthField> field)
{
    if (m_focus == field)
        return;
    m_focus = field;
    emit changed();
}

QString EmailChangeFlow::resendKey() const
{
    QString address;
    if (m_oldEmailVerified)
        address = m_nextEmail;
    else if (m_store && m_store->account())
        address = m_store->account()->email;
    return (m_oldEmailVerified ? QStringLiteral("new:") : QStringLiteral("old:"))
        + address.trimmed().toLower();
}

qint64 EmailChangeFlow::resendSeconds(const QDateTime &at) const
{
    const auto found = m_resendDates.constFind(resendKey());
    if (found == m_resendDates.cend())
        return 0;
    // Rounded up, so the wait reads 1 until it is really over: 400 ms left gives 1, 59200 ms gives
    // 60. A date in the past gives zero or less and is returned as 0.
    const qint64 seconds = qint64(std::ceil(double(at.msecsTo(*found)) / 1000.0));
    return seconds >= 1 ? seconds : 0;
}

QString EmailChangeFlow::sendLabel(const QDateTime &at) const
{
    if (m_sendingCode)
        return kitText(QT_TRANSLATE_NOOP("Kelvra", "发送中…"));
    return PhoneAuthForm::sendLabel(resendSeconds(at));
}

bool EmailChangeFlow::canSend(const QDateTime &at) const
{
    if (isWorking() || resendSeconds(at) != 0)
        return false;
    return !m_oldEmailVerified || isAddress(m_nextEmail);
}

bool EmailChangeFlow::canConfirm() const
{
    // Looser than confirmStep(), which trims the text and tests its characters: "12345 " has six
    // characters and passes here, but is refused there as five.
    if (isWorking() || m_emailCode.size() != 6)
        return false;
    return !m_oldEmailVerified || m_nextEmail.contains(QLatin1Char('@'));
}

void EmailChangeFlow::begin(const KelvraAccount &account)
{
    reset();
    // An account without an e-mail has nothing to prove and starts at step two, with the verified
    // address and code left empty.
    m_oldEmailVerified = account.email.isEmpty();
    m_changing = true;
    m_showing = true;
    emit changed();
}

void EmailChangeFlow::close()
{
    if (!m_showing && !m_changing)
        return;
    m_showing = false;
    reset();
    emit changed();
}

void EmailChangeFlow::reset()
{
    // Emits nothing, so callers announce the change themselves. m_sendingCode is left alone
    // because a request may still be running, and it must go on blocking a second one. The waits
    // stay too.
    m_changing = false;
    m_oldEmailVerified = false;
    m_verifiedOldEmail.clear();
    m_verifiedOldEmailCode.clear();
    m_emailCode.clear();
    m_nextEmail.clear();
    m_focus.reset();
}

void EmailChangeFlow::forgetAccount()
{
    m_showing = false;
    reset();
    m_resendDates.clear();
    emit changed();
}

void EmailChangeFlow::refuse()
{
    // A count instead of a flag, so two refusals in a row still give two different values.
    ++m_shakeEmail;
    emit changed();
}

bool EmailChangeFlow::isAddress(const QString &address)
{
    return address.contains(QLatin1Char('@')) && !address.contains(QLatin1Char(' '));
}

bool EmailChangeFlow::isCode(const QString &code)
{
    if (code.size() != 6)
        return false;
    for (const QChar c : code) {
        if (!c.isNumber())
            return false;
    }
    return true;
}

QCoro::Task<void> EmailChangeFlow::sendCode()
{
    QPointer<EmailChangeFlow> self(this);
    QPointer<SessionStore> store = m_store;
    if (!store || isWorking() || resendSeconds(now()) != 0)
        co_return;
    // Taken before the wait, because the step or the address may be different when the answer
    // arrives. The wait must be stored for the address the code was sent to.
    const QString key = resendKey();
    const quint64 generation = store->authenticationGeneration();
    const QString address = m_nextEmail.trimmed();
    if (m_oldEmailVerified && !isAddress(address)) {
        refuse();
        co_return;
    }
    m_sendingCode = true;
    emit changed();
    const bool sent = co_await store->profile().sendProfileEmailCode(
        m_oldEmailVerified ? QStringLiteral("new") : QStringLiteral("old"), address,
        m_verifiedOldEmailCode);
    if (!self)
        co_return;
    // Cleared before the account check, since otherwise an answer for a former account would leave
    // the flow working for good.
    m_sendingCode = false;
    if (!store || store->authenticationGeneration() != generation) {
        // The answer belongs to another account.
        emit changed();
        co_return;
    }
    if (sent) {
        // The wait starts when the answer arrives, not at the click, and only a successful request
        // starts one.
        m_resendDates.insert(key, now().addSecs(resendWaitSeconds));
        m_focus = AuthField::Code;
        emit changed();
    } else {
        refuse();
    }
}

QCoro::Task<void> EmailChangeFlow::confirmStep()
{
    QPointer<EmailChangeFlow> self(this);
    QPointer<SessionStore> store = m_store;
    if (!store || isWorking())
        co_return;
    const QString address = m_nextEmail.trimmed();
    const QString code = m_emailCode.trimmed();
    if (!isCode(code)) {
        refuse();
        co_return;
    }
    if (!m_oldEmailVerified) {
        // Read before the wait, so that the address kept is the one the code was checked for.
        const QString oldEmail = store->account() ? store->account()->email : QString();
        const bool checked = co_await store->profile().checkOldEmailCode(code);
        if (!self)
            co_return;
        if (!checked) {
            refuse();
            co_return;
        }
        m_verifiedOldEmail = oldEmail;
        m_verifiedOldEmailCode = code;
        // The used code must go, because step two expects the one sent to the new address.
        m_emailCode.clear();
        m_oldEmailVerified = true;
        m_focus = AuthField::Email;
        emit changed();
        co_return;
    }
    // Tested only now, since step one has no new address to judge.
    if (!isAddress(address)) {
        refuse();
        co_return;
    }
    const bool done = co_await store->profile().changeAccountEmail(
        address, code, m_verifiedOldEmail, m_verifiedOldEmailCode);
    if (!self)
        co_return;
    if (!done) {
        refuse();
        co_return;
    }
    // The store already holds the new address; the panel closes with the change.
    m_showing = false;
    reset();
    emit changed();
}
