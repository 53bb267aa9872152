/*
 * Holds the editable nickname and company name and saves each one when its field loses focus. The
 * setters change the draft alone; the commit methods check it and start the store's calls as
 * detached coroutines. accountChanged() brings the drafts in line with the session and must not
 * overwrite what the user is typing. Company reloads share the counter m_reload, by which an
 * outdated answer is recognised and dropped.
 */
#include "ProfileIdentity.h"

#include "AccountOperations.h"
#include "AvatarImageReader.h"
#include "DetachedTask.h"
#include "KelvraAccount.h"
#include "OrganisationOperations.h"
#include "SessionStore.h"
#include "StoreFailure.h"

ProfileIdentity::ProfileIdentity(SessionStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{ }

void ProfileIdentity::setNickname(const QString &text)
{
    if (m_nickname == text)
        return;
    m_nickname = text;
    emit changed();
}

void ProfileIdentity::setCompanyName(const QString &text)
{
    if (m_companyName == text)
        return;
    m_companyName = text;
    emit changed();
}

void ProfileIdentity::setNicknameFocused(bool focused)
{
    if (m_nicknameFocused == focused)
        return;
    m_nicknameFocused = focused;
    if (!focused)
        commitNickname();
    emit changed();
}

void ProfileIdentity::setCompanyFocused(bool focused)
{
    if (m_companyFocused == focused)
        return;
    // The flag is cleared before the commit because reloadCompanyName(), which the commit may
    // start, drops its answer while the field has focus.
    m_companyFocused = focused;
    if (!focused)
        commitCompanyName();
    emit changed();
}

void ProfileIdentity::commitNickname()
{
    const QString name = m_nickname.trimmed();
    const std::optional<KelvraAccount> account
        = m_store ? m_store->account() : std::optional<KelvraAccount>();
    // An empty nickname is not sent. The account's name is put back, and the raised counter lets a
    // view notice each refusal, even two in a row.
    if (name.isEmpty()) {
        if (account)
            m_nickname = account->name;
        ++m_shakeNickname;
        emit changed();
        return;
    }
    // The trimmed draft equals the stored name, so leaving the field without a real change sends
    // nothing.
    if (account && account->name == name)
        return;
    if (m_store)
        runDetached(m_store->profile().updateProfile(name, std::nullopt),
                    "ProfileIdentity: nickname");
}

void ProfileIdentity::commitCompanyName()
{
    // The company name is sent for a super account only; for others, losing focus has no effect
    // here.
    if (!m_store || !m_store->account() || !m_store->account()->isSuper)
        return;
    const QString name = m_companyName.trimmed();
    if (name.isEmpty()) {
        ++m_shakeCompany;
        emit changed();
        runDetached(reloadCompanyName(), "ProfileIdentity: company reload");
        return;
    }
    runDetached(saveCompanyName(name), "ProfileIdentity: company name");
}

QCoro::Task<void> ProfileIdentity::saveCompanyName(QString name)
{
    // The object may be destroyed while the request runs, so members are touched after the wait
    // only once this pointer has been checked.
    QPointer<ProfileIdentity> self(this);
    QPointer<SessionStore> store = m_store;
    if (!store)
        co_return;
    std::exception_ptr failure;
    QString stored;
    try {
        stored = co_await store->organisation().renameCompany(name);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        // The field takes the name the call returned, which need not equal the one typed.
        setCompanyName(stored);
        co_return;
    }
    if (store)
        store->setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下，请再试一次"))));
    // After a failed rename the field is loaded again, so it does not go on showing a name that
    // was not stored. This stands outside the handler because co_await is not allowed in one.
    co_await reloadCompanyName();
}

QCoro::Task<void> ProfileIdentity::reloadCompanyName()
{
    QPointer<ProfileIdentity> self(this);
    QPointer<SessionStore> store = m_store;
    if (!store || !store->account() || !store->account()->isSuper || !store->sessionToken())
        co_return;
    // Each reload takes a number. If reload 5 is still waiting when reload 6 starts, the answer to
    // 5 finds m_reload at 6 and is dropped, whichever arrives first.
    const quint64 reload = ++m_reload;
    std::optional<QString> name;
    try {
        name = (co_await store->organisation().loadCompany()).company.name;
    } catch (...) {
        // The field keeps what it had.
    }
    if (!self || !name || reload != m_reload || m_companyFocused)
        co_return;
    setCompanyName(*name);
}

QCoro::Task<void> ProfileIdentity::saveAvatarFile(QString path)
{
    QPointer<SessionStore> store = m_store;
    const std::optional<AvatarImageReader::Avatar> avatar = AvatarImageReader::read(path);
    // A file that cannot be read as an avatar ends here without a request. No member is used after
    // the wait below, so this coroutine needs no pointer to the object itself.
    if (!avatar || !store)
        co_return;
    co_await store->profile().updateProfile(std::nullopt, avatar->dataURL);
}

void ProfileIdentity::pageShown()
{
    if (m_store && m_store->account())
        setNickname(m_store->account()->name);
}

void ProfileIdentity::accountChanged()
{
    const std::optional<KelvraAccount> account
        = m_store ? m_store->account() : std::optional<KelvraAccount>();
    const QString name = account ? account->name : QString();
    const QString openId = account ? account->openId : QString();
    // The new name is compared with the last one seen from the account and not with the draft, so
    // a signal that brings no new name leaves an unsaved draft alone. The first call fills nothing
    // in; pageShown() does that.
    if (m_seenAccount && account && name != m_accountName && !m_nicknameFocused)
        setNickname(name);
    m_accountName = name;
    // The first call counts as a move even when nobody is signed in, so the company name gets its
    // first load.
    const bool accountMoved = !m_seenAccount || openId != m_openId;
    m_openId = openId;
    m_seenAccount = true;
    if (accountMoved) {
        // A reload for another account no longer counts.
        ++m_reload;
        // reloadCompanyName() returns before its own increment when the new account is not a super
        // one, so the increment above is what drops an answer still on its way for the old
        // account.
        runDetached(reloadCompanyName(), "ProfileIdentity: company reload");
    }
}
