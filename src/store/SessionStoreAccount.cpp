/*
 * Changes the signed-in account's name, avatar and e-mail through the service. A profile change is
 * shown and saved before the request and taken back if it fails, while an e-mail change is applied
 * only once the reply has been read. The two code steps that go before an e-mail change share one
 * coroutine. After each await the code first checks that the store still exists and then compares
 * tokens, so a returned viewer is applied only to the session that asked for it.
 */
#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"

#include "KelvraAPIError.h"
#include "KelvraViewer.h"
#include "StoreFailure.h"

#include <QPointer>

namespace {

constexpr int emailCodeTimeoutSeconds = 30;

// Gives updateProfile a viewer equal to the current account, in which it replaces just the edited
// fields before applyViewer. A field left out here would reach applyViewer with its default value.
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

// The "viewer" of a profile or e-mail write; "没写下" without a readable one.
KelvraViewer writtenViewer(const QJsonObject &reply)
{
    const QJsonValue value = reply.value(QLatin1String("viewer"));
    std::optional<KelvraViewer> viewer;
    if (value.isObject())
        viewer = KelvraViewer::fromJson(value.toObject());
    // A missing "viewer", one that is not an object and one that fromJson rejects all end here, so
    // callers treat an unreadable reply as a failed write.
    if (!viewer)
        throw KelvraAPIError::unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下")));
    return *viewer;
}

} // namespace

QCoro::Task<void> SessionStore::updateProfile(std::optional<QString> nickname,
                                              std::optional<QString> avatar)
{
    if (m_source != SessionSource::Account || !m_sessionToken || !m_account)
        co_return;
    if (nickname) {
        nickname = nickname->trimmed();
        // A nickname of spaces only ends the call before anything is shown or sent, even when an
        // avatar came with it.
        if (nickname->isEmpty())
            co_return;
    }
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    // Kept by value for the rollback, since m_account is overwritten before the request and may
    // change again during it.
    const KelvraAccount previous = *m_account;
    {
        // The inner scope closes this batch before the request starts, so pages show the new name
        // or avatar without waiting for the service.
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        KelvraViewer shown = viewerFromAccount(previous);
        if (nickname)
            shown.name = *nickname;
        if (avatar)
            shown.avatarUrl = avatar;
        applyViewer(shown);
        saveStoredSession();
    }

    QJsonObject body;
    if (nickname)
        body.insert(QStringLiteral("personName"), *nickname);
    // Only an inline image is uploaded. Any other avatar text is shown but not sent; given alone
    // it leaves the body empty, which throws below and brings the previous account back.
    if (avatar && avatar->startsWith(QLatin1String("data:image/")))
        body.insert(QStringLiteral("avatarUrl"), *avatar);

    std::optional<KelvraViewer> viewer;
    // Failures are carried out of the handler because co_await is not allowed inside one, and
    // because the store must be checked before any member is touched.
    std::exception_ptr failure;
    try {
        if (body.isEmpty())
            throw KelvraAPIError::unavailable(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先写下昵称或头像")));
        const QJsonObject reply = co_await m_api.patchJSON(QStringLiteral("app/me"), body, token);
        viewer = writtenViewer(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    ChangeBatch batch(this);
    // An empty m_sessionToken compares unequal to a token, so a sign-out during the request counts
    // as a different session too.
    const bool sameToken = m_source == SessionSource::Account && m_sessionToken == token;
    if (viewer) {
        if (sameToken) {
            applyViewer(*viewer);
            saveStoredSession();
        }
        co_return;
    }
    // A refused token ends the session instead of being rolled back, and only if that token is
    // still the current one.
    if (failureKind(failure) == KelvraAPIError::Kind::Unauthorized) {
        clearSessionIfCurrent(token);
        co_return;
    }
    // The previous account is put back only into its own session; after a switch it would
    // overwrite the new account and its saved copy.
    if (sameToken) {
        setAccount(previous);
        saveStoredSession();
    }
    setErrorMessage(
        failureText(failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下，请再试一次"))));
}

QCoro::Task<bool> SessionStore::sendProfileEmailCode(QString purpose, QString email,
                                                     QString oldCode)
{
    co_return co_await runEmailCodeStep(purpose, email, oldCode);
}

QCoro::Task<bool> SessionStore::checkOldEmailCode(QString oldCode)
{
    co_return co_await runEmailCodeStep(std::nullopt, QString(), oldCode);
}

// With a purpose it asks the service to send a code to the address; without one it only checks the
// code of the old address. Returns true only if the request succeeded and the same session is
// still signed in.
QCoro::Task<bool> SessionStore::runEmailCodeStep(std::optional<QString> purpose, QString email,
                                                 QString oldCode)
{
    // The logging-in flag doubles as a lock: a second step started while one is waiting returns
    // false without sending anything.
    if (m_source != SessionSource::Account || !m_sessionToken || m_isLoggingIn)
        co_return false;
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    {
        ChangeBatch batch(this);
        setErrorMessage(std::nullopt);
        setLoggingIn(true);
    }
    std::exception_ptr failure;
    try {
        if (purpose) {
            const QJsonObject body {{QStringLiteral("purpose"), *purpose},
                                    {QStringLiteral("email"), email},
                                    {QStringLiteral("oldCode"), oldCode}};
            co_await m_api.postJSON(QStringLiteral("app/auth/profile-email/code"), body, token,
                                    emailCodeTimeoutSeconds);
        } else {
            co_await m_api.checkProfileEmailCode(token, oldCode);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    ChangeBatch batch(this);
    // Released whatever the outcome and whoever is signed in now, or later steps would be turned
    // away by the check at the top.
    setLoggingIn(false);
    const bool sameToken = m_source == SessionSource::Account && m_sessionToken == token;
    // A failure that belongs to an earlier session gives no message, just the false result.
    if (failure && sameToken) {
        const QString fallback = purpose
            ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "验证码发送失败，请重试"))
            : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "原邮箱验证码错误"));
        setErrorMessage(failureText(failure, fallback));
    }
    co_return !failure && sameToken;
}

QCoro::Task<bool> SessionStore::changeAccountEmail(QString email, QString code, QString oldEmail,
                                                   QString oldCode)
{
    if (m_source != SessionSource::Account || !m_sessionToken)
        co_return false;
    QPointer<SessionStore> self(this);
    const QString token = *m_sessionToken;
    setErrorMessage(std::nullopt);
    const QJsonObject body {{QStringLiteral("email"), email},
                            {QStringLiteral("code"), code},
                            {QStringLiteral("oldEmail"), oldEmail},
                            {QStringLiteral("oldCode"), oldCode}};
    std::optional<KelvraViewer> viewer;
    std::exception_ptr failure;
    try {
        const QJsonObject reply = co_await m_api.patchJSON(QStringLiteral("app/me"), body, token);
        viewer = writtenViewer(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    ChangeBatch batch(this);
    if (viewer) {
        if (m_source != SessionSource::Account || m_sessionToken != token)
            co_return false;
        applyViewer(*viewer);
        // Runs after applyViewer so that the address just confirmed replaces the one in the reply.
        // It saves only when the text has an "@", hence the save that follows.
        updateAccountEmail(email);
        saveStoredSession();
        co_return true;
    }
    if (failureKind(failure) == KelvraAPIError::Kind::Unauthorized)
        clearSessionIfCurrent(token);
    else
        setErrorMessage(failureText(
            failure, QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没写下，请再试一次"))));
    co_return false;
}

void SessionStore::updateAccountEmail(const QString &text)
{
    const QString email = text.trimmed().toLower();
    if (!email.contains(QLatin1Char('@')) || !m_account)
        return;
    // Batches nest by depth, so inside changeAccountEmail this one adds no signal of its own; the
    // outermost emits it.
    ChangeBatch batch(this);
    KelvraAccount account = *m_account;
    account.email = email;
    setAccount(account);
    saveStoredSession();
}
