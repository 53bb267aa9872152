/*
 * Turns each sign-in, registration, phone, e-mail and organization step into a request and reads
 * its JSON answer into the type the caller receives. Steps sent through postReading are marked as
 * reading their answer, the others go straight to KelvraAPI::postJSON. The two account lookups
 * also draw their result from refusals: lookupEmail falls back on lookupAccount, which attempts a
 * login and closes any session that opens. Nothing is kept here between calls, so a session token
 * has to be passed to each step that needs one.
 */
#include "KelvraAuthAPI.h"

#include "AuthenticationAnswer.h"
#include "JoinOffer.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "PhoneChangeRequest.h"
#include "PhoneLookupResult.h"
#include "RegistrationRequest.h"
#include "TaskCancelled.h"

namespace {

// In seconds. The sign-in limit also covers the lookups, the phone change and the organization
// steps; the longer code limit is for the requests that have a code sent out.
constexpr int signInTimeoutSeconds = 15;
constexpr int logoutTimeoutSeconds = 15;
constexpr int codeTimeoutSeconds = 30;

QJsonObject withPerson(QJsonObject body, const QString &personName, const QString &avatar)
{
    // An empty name is left out of the body rather than sent as "", so the service sees no
    // "personName" field at all.
    if (!personName.isEmpty())
        body.insert(QStringLiteral("personName"), personName);
    // Only an inline image is uploaded; a remote address stays where it is.
    if (avatar.startsWith(QLatin1String("data:image/")))
        body.insert(QStringLiteral("avatarUrl"), avatar);
    return body;
}

bool isUnavailableWith(const KelvraAPIError &error, const QString &text)
{
    // Kind and text must both match: the same words under another kind do not count. The text is a
    // case-sensitive part of the message, so the lookups below depend on the exact wording that
    // reaches message().
    return error.kind() == KelvraAPIError::Kind::Unavailable && error.message().contains(text);
}

bool saysAccountMissing(const KelvraAPIError &error)
{
    // The words mean "does not exist". Only lookupEmail uses this test, to decide when to ask the
    // login path and when to repeat that question.
    return isUnavailableWith(error, QStringLiteral("不存在"));
}

// A sign-in step or a lookup: sent as a write, but what it answers is what it reads.
QCoro::Task<QJsonObject> postReading(const KelvraAPI &api, QString path, QJsonObject body,
                                     std::optional<QString> token, int timeoutSeconds,
                                     CancelToken cancel)
{
    // The api parameter is a reference that must stay valid while this coroutine is suspended.
    // That holds because each caller awaits the call at once and keeps its own KelvraAPI copy in
    // its frame; storing the task for later would break it.
    co_return co_await api.send(
        KelvraAPI::readingAnswer(KelvraAPI::postRequest(path, body, token, timeoutSeconds)),
        std::move(cancel));
}

} // namespace

namespace KelvraAuthAPI {

QString accountProbePassword()
{
    // The macro has to be defined as a string literal by the build, or this does not compile.
    return QStringLiteral(KELVRA_ACCOUNT_PROBE_PASSWORD);
}

QCoro::Task<AuthenticationAnswer> login(KelvraAPI api, QString account, QString password,
                                        CancelToken cancel)
{
    const QJsonObject body
        = {{QStringLiteral("account"), account}, {QStringLiteral("password"), password}};
    const QJsonObject answer = co_await postReading(api, QStringLiteral("app/auth/login"), body,
                                                    std::nullopt, signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::strict(answer);
}

QCoro::Task<void> logout(KelvraAPI api, QString token, CancelToken cancel)
{
    // The body is empty: the token alone tells the service which session to end.
    co_await api.postJSON(QStringLiteral("app/auth/logout"), QJsonObject(), token,
                          logoutTimeoutSeconds, cancel);
}

QCoro::Task<bool> lookupAccount(KelvraAPI api, QString account, CancelToken cancel)
{
    // Set only in the handler below. If it is still empty after the try block, the login was
    // accepted and answer holds its reply.
    std::optional<bool> registered;
    QJsonObject answer;
    try {
        const QJsonObject body = {{QStringLiteral("account"), account},
                                  {QStringLiteral("password"), accountProbePassword()}};
        answer = co_await postReading(api, QStringLiteral("app/auth/login"), body, std::nullopt,
                                      signInTimeoutSeconds, cancel);
    } catch (const KelvraAPIError &error) {
        // Both refusals show that the account exists: one complains about "account or password",
        // the other says "already registered". Only the UnknownAccount kind means no. Anything
        // else, such as a different Unavailable message, is rethrown, so that a failed request is
        // not mistaken for a missing account.
        if (isUnavailableWith(error, QStringLiteral("账号或密码"))
            || isUnavailableWith(error, QStringLiteral("已经注册")))
            registered = true;
        else if (error.kind() == KelvraAPIError::Kind::UnknownAccount)
            registered = false;
        else
            throw;
    }
    if (registered)
        co_return *registered;

    // The probe signed in after all: end that session at once rather than leave it open. It is
    // not tied to the caller's cancellation, and its outcome does not change the answer.
    const std::optional<QString> token = jsonText(answer.value(QLatin1String("token")));
    // A missing or empty token leaves no session to name, so logout is skipped. The handlers
    // swallow API errors and cancellation only; other exceptions still leave this function.
    if (token && !token->isEmpty()) {
        try {
            co_await logout(api, *token);
        } catch (const KelvraAPIError &) {
        } catch (const TaskCancelled &) { }
    }
    // An accepted login proves that the account exists, whatever became of the logout.
    co_return true;
}

QCoro::Task<void> sendPhoneCode(KelvraAPI api, QString phone, QString captchaToken,
                                CancelToken cancel)
{
    // Sent without a session token; the captcha token travels in the body instead.
    const QJsonObject body
        = {{QStringLiteral("phone"), phone}, {QStringLiteral("captchaToken"), captchaToken}};
    co_await api.postJSON(QStringLiteral("app/auth/phone/code"), body, std::nullopt,
                          codeTimeoutSeconds, cancel);
}

QCoro::Task<PhoneLookupResult> lookupPhone(KelvraAPI api, QString phone, CancelToken cancel)
{
    const QJsonObject body = {{QStringLiteral("phone"), phone}};
    const QJsonObject answer = co_await postReading(api, QStringLiteral("app/auth/phone"), body,
                                                    std::nullopt, signInTimeoutSeconds, cancel);
    co_return PhoneLookupResult::readAccountLookup(answer);
}

QCoro::Task<AuthenticationAnswer> submitPhoneCode(KelvraAPI api, QString phone, QString code,
                                                  std::optional<QString> sessionToken,
                                                  CancelToken cancel)
{
    // The session token decides twice: it picks the path here and is passed on as the request's
    // token below. With one the number is bound to that account; with std::nullopt the same phone
    // and code sign in.
    const QString path = sessionToken ? QStringLiteral("app/auth/phone/bind")
                                      : QStringLiteral("app/auth/phone/login");
    const QJsonObject body = {{QStringLiteral("phone"), phone}, {QStringLiteral("code"), code}};
    const QJsonObject answer
        = co_await postReading(api, path, body, sessionToken, signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::strict(answer);
}

QCoro::Task<bool> lookupEmail(KelvraAPI api, QString email, CancelToken cancel)
{
    // Carries the outcome out of the handler, because C++ does not allow co_await inside a catch
    // block and the fallback has to await lookupAccount.
    bool failedAsMissing = false;
    QJsonObject answer;
    try {
        const QJsonObject body = {{QStringLiteral("email"), email}};
        answer = co_await postReading(api, QStringLiteral("app/auth/email"), body, std::nullopt,
                                      signInTimeoutSeconds, cancel);
    } catch (const KelvraAPIError &error) {
        // Any other error ends the lookup here; only "does not exist" is worth a second opinion
        // from the login path.
        if (!saysAccountMissing(error))
            throw;
        failedAsMissing = true;
    }
    // This fallback is asked once. If lookupAccount throws here, even with "does not exist", the
    // error goes to the caller without the repeat used further down.
    if (failedAsMissing)
        co_return co_await lookupAccount(api, email, cancel);
    // Tests whether the flag is present, not whether it is true: "registered": false is a full
    // answer and returns false at once.
    if (const std::optional<bool> registered = jsonFlag(answer.value(QLatin1String("registered"))))
        co_return *registered;

    // No answer of its own: ask the sign-in path, once more when that says "不存在".
    try {
        // The await has to stay inside the try block, or the error would pass this handler by. For
        // example, an answer without "registered" followed by a "does not exist" error from this
        // call leads to the second lookupAccount below, whose result or error is final.
        co_return co_await lookupAccount(api, email, cancel);
    } catch (const KelvraAPIError &error) {
        if (!saysAccountMissing(error))
            throw;
    }
    co_return co_await lookupAccount(api, email, cancel);
}

QCoro::Task<AuthenticationAnswer> submitPhonePassword(KelvraAPI api, QString phone,
                                                      QString password, QString code,
                                                      CancelToken cancel)
{
    // The code picks the path, but the body has the same three fields either way, so a plain
    // sign-in sends "code" as an empty string.
    const QString path = code.isEmpty() ? QStringLiteral("app/auth/phone/password")
                                        : QStringLiteral("app/auth/phone/password/set");
    const QJsonObject body = {{QStringLiteral("phone"), phone},
                              {QStringLiteral("password"), password},
                              {QStringLiteral("code"), code}};
    const QJsonObject answer
        = co_await postReading(api, path, body, std::nullopt, signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::strict(answer);
}

QCoro::Task<void> sendEmailCode(KelvraAPI api, QString email, CancelToken cancel)
{
    const QJsonObject body = {{QStringLiteral("email"), email}};
    co_await api.postJSON(QStringLiteral("app/auth/email-code"), body, std::nullopt,
                          codeTimeoutSeconds, cancel);
}

QCoro::Task<AuthenticationAnswer> registerAccount(KelvraAPI api, RegistrationRequest request,
                                                  CancelToken cancel)
{
    // No session token exists yet at this point, so the request goes out with std::nullopt and
    // everything the service needs must be in the request's JSON.
    const QJsonObject answer
        = co_await postReading(api, QStringLiteral("app/auth/register"), request.toJson(),
                               std::nullopt, signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::strict(answer);
}

QCoro::Task<AuthenticationAnswer> changePhone(KelvraAPI api, QString token,
                                              PhoneChangeRequest request, CancelToken cancel)
{
    // Unlike the sign-in steps this goes through postJSON, not postReading, and needs the current
    // session's token; the answer is still read as a full AuthenticationAnswer.
    const QJsonObject answer
        = co_await api.postJSON(QStringLiteral("app/auth/phone/change"), request.toJson(), token,
                                signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::strict(answer);
}

QCoro::Task<void> checkPhoneChangeCode(KelvraAPI api, QString token, QString code,
                                       CancelToken cancel)
{
    // Only the code is sent, with no new number. Returning normally means that postJSON raised no
    // error; the content of the answer is not looked at.
    const QJsonObject body = {{QStringLiteral("code"), code}};
    co_await api.postJSON(QStringLiteral("app/auth/phone/change/check"), body, token,
                          signInTimeoutSeconds, cancel);
}

QCoro::Task<AuthenticationAnswer> createOrganization(KelvraAPI api, QString token, QString orgName,
                                                     QString personName, QString avatar,
                                                     CancelToken cancel)
{
    const QJsonObject body = withPerson({{QStringLiteral("orgName"), orgName}}, personName, avatar);
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/auth/org"), body, token,
                                                     signInTimeoutSeconds, cancel);
    // The current token is handed over along with the answer, which the strict reading used for
    // sign-in does not receive.
    co_return AuthenticationAnswer::keepingToken(answer, token);
}

QCoro::Task<QList<JoinOffer>> fetchJoinOffers(KelvraAPI api, QString email, QString code,
                                              CancelToken cancel)
{
    // The e-mail and its code stand in for a session here. fetchAccountJoinOffers asks the same
    // path with a token and an empty body, and both answers are read by JoinOffer::list.
    const QJsonObject body = {{QStringLiteral("email"), email}, {QStringLiteral("code"), code}};
    const QJsonObject answer = co_await postReading(api, QStringLiteral("app/auth/join-offers"),
                                                    body, std::nullopt, signInTimeoutSeconds,
                                                    cancel);
    co_return JoinOffer::list(answer);
}

QCoro::Task<QList<JoinOffer>> fetchAccountJoinOffers(KelvraAPI api, QString token,
                                                     CancelToken cancel)
{
    const QJsonObject answer = co_await postReading(
        api, QStringLiteral("app/auth/join-offers"), QJsonObject(), token, signInTimeoutSeconds,
        cancel);
    co_return JoinOffer::list(answer);
}

QCoro::Task<std::optional<AuthenticationAnswer>> joinOrganization(KelvraAPI api, QString token,
                                                                  QString orgId, QString personName,
                                                                  QString avatar,
                                                                  CancelToken cancel)
{
    // Both ways of joining post to "app/auth/join"; the service can tell them apart only by the
    // body, "orgId" here and "code" in joinOrganizationWithCode. Keep the two keys distinct.
    const QJsonObject body = withPerson({{QStringLiteral("orgId"), orgId}}, personName, avatar);
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/auth/join"), body, token,
                                                     signInTimeoutSeconds, cancel);
    // An empty result comes after the request has gone through without an error, so callers should
    // not treat it as a refusal to join.
    co_return AuthenticationAnswer::ifViewer(answer, token);
}

QCoro::Task<std::optional<AuthenticationAnswer>>
joinOrganizationWithCode(KelvraAPI api, QString token, QString joinCode, QString personName,
                         QString avatar, CancelToken cancel)
{
    // Here "code" is the organization's join code, not a code sent by phone or e-mail as in the
    // other bodies that use this key.
    const QJsonObject body = withPerson({{QStringLiteral("code"), joinCode}}, personName, avatar);
    const QJsonObject answer = co_await api.postJSON(QStringLiteral("app/auth/join"), body, token,
                                                     signInTimeoutSeconds, cancel);
    co_return AuthenticationAnswer::ifViewer(answer, token);
}

} // namespace KelvraAuthAPI
