/*
 * Signs accounts in and out, registers them, changes phone numbers and passwords, and lets an
 * account found or join an organisation. The sign-in and registration handlers end in signedIn,
 * which opens a session and returns its token with the viewer; later calls find their account
 * through sessionAccount. Lookups and code requests store nothing, so a handler that relies on a
 * code checks it in its own request. Whether createOrganisation and join accept an account depends
 * on its member record and its needsOrg flag. Phone and password changes go through saveAccount,
 * which also updates the member record.
 */
#include "AuthRoutes.h"

#include "AccountRegistry.h"
#include "LocalCall.h"
#include "LocalService.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

using Account = AccountRegistry::Account;

// A missing key or a value that is not a string reads as an empty string, so the handlers can test
// for empty without checking types.
QString text(const QJsonObject &body, const char *key)
{
    return body.value(QLatin1String(key)).toString();
}

// Accepts 11 digits starting with 1, with no spaces, dashes or country prefix.
bool isPhoneNumber(const QString &phone)
{
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(phone).hasMatch();
}

LocalReply shortPassword()
{
    return LocalReply::error(400, QStringLiteral("密码至少 6 位"));
}

// A new session for the account: its token and viewer.
LocalReply signedIn(ServiceState &state, const QString &openId)
{
    // The session is added before the reply is built, so the client can use the token as soon as
    // it arrives.
    const QString token = AccountRegistry::newSessionToken();
    state.addSession(token, openId);
    return LocalReply::json({{"token", token}, {"viewer", state.viewer(openId)}});
}

// Changes a credential of the account and keeps the member record's copy in step.
void saveAccount(ServiceState &state, const Account &account)
{
    // The registry is written in any case; an account outside the organisation has no member
    // record and ends at the return below. The password is not copied to the member record and
    // stays in the registry.
    state.accounts().put(account);
    QJsonObject member = state.member(account.openId);
    if (member.isEmpty())
        return;
    member.insert("phone", account.phone);
    member.insert("email", account.email);
    state.putMember(member);
}

// Puts `phone` on the session's account unless it is malformed or another account holds it.
LocalReply bindPhone(const LocalCall &call, Account account, const QString &phone)
{
    if (!isPhoneNumber(phone))
        return LocalReply::error(400, QStringLiteral("手机号格式不正确"));
    const std::optional<Account> holder = call.state->accounts().byPhone(phone);
    // Binding the number the account already has is no conflict and succeeds.
    if (holder && holder->openId != account.openId)
        return LocalReply::error(409, QStringLiteral("该手机号已绑定其他账号"));
    account.phone = phone;
    saveAccount(*call.state, account);
    // The session is kept, so the reply repeats the caller's token instead of issuing a new one.
    return LocalReply::json(
        {{"token", call.token}, {"viewer", call.state->viewer(account.openId)}});
}

// Both branches of createOrganisation use this set, so a key added here reaches the founder
// whether the profile ends up in a member record or in the registry.
QJsonObject allowAll()
{
    QJsonObject permissions {{"schemaVersion", 2}};
    for (const char *key : {"home", "tasks", "projects", "finance", "handle", "profile", "hr",
                            "customers", "publish", "archive"})
        permissions.insert(QLatin1String(key), true);
    return permissions;
}

QJsonObject companyOffer(const ServiceState &state)
{
    const QJsonObject company = state.company();
    // Stays empty when no member is a super admin; otherwise the first one found names the owner.
    QString ownerName;
    for (const QJsonObject &member : state.members()) {
        if (member.value("isSuper").toBool()) {
            ownerName = member.value("name").toString();
            break;
        }
    }
    return {{"id", company.value("id")}, {"name", company.value("name")}, {"ownerName", ownerName}};
}

bool belongsToOrganisation(const ServiceState &state, const Account &account)
{
    if (!state.member(account.openId).isEmpty())
        return true;
    // A missing flag reads as false and so counts as belonging. An account waiting for approval
    // also counts, since join sets needsOrg to false; it can neither ask again nor found an
    // organisation.
    return !account.outsider.value("needsOrg").toBool();
}

// Takes over just the usable values: a blank name or an avatar that is no image data URI leaves
// what the profile already has.
void applyPerson(QJsonObject &profile, const QJsonObject &body)
{
    const QString personName = text(body, "personName");
    if (!personName.trimmed().isEmpty())
        profile.insert("name", personName.trimmed());
    const QString avatar = text(body, "avatarUrl");
    if (avatar.startsWith(QLatin1String("data:image/")))
        profile.insert("avatarUrl", avatar);
}

} // namespace

// The method and path strings are the contract with the client; changing one cuts off its callers,
// while a handler can be renamed freely.
void AuthRoutes::install(LocalService &service)
{
    service.addRoute("POST", "app/auth/login", &AuthRoutes::login);
    service.addRoute("POST", "app/auth/logout", &AuthRoutes::logout);
    service.addRoute("POST", "app/auth/phone", &AuthRoutes::phoneLookup);
    service.addRoute("POST", "app/auth/phone/code", &AuthRoutes::phoneCode);
    service.addRoute("POST", "app/auth/phone/login", &AuthRoutes::phoneLogin);
    service.addRoute("POST", "app/auth/phone/bind", &AuthRoutes::phoneBind);
    service.addRoute("POST", "app/auth/phone/password", &AuthRoutes::phonePassword);
    service.addRoute("POST", "app/auth/phone/password/set", &AuthRoutes::phonePasswordSet);
    service.addRoute("POST", "app/auth/phone/change/check", &AuthRoutes::phoneChangeCheck);
    service.addRoute("POST", "app/auth/phone/change", &AuthRoutes::phoneChange);
    service.addRoute("POST", "app/auth/email", &AuthRoutes::emailLookup);
    service.addRoute("POST", "app/auth/email-code", &AuthRoutes::emailCode);
    service.addRoute("POST", "app/auth/profile-email/check", &AuthRoutes::profileEmailCheck);
    service.addRoute("POST", "app/auth/register", &AuthRoutes::registerAccount);
    service.addRoute("POST", "app/auth/org", &AuthRoutes::createOrganisation);
    service.addRoute("POST", "app/auth/join-offers", &AuthRoutes::joinOffers);
    service.addRoute("POST", "app/auth/join", &AuthRoutes::join);
}

// A phone number or an e-mail address with its password. An unknown account is a 404 and a
// refused password a 401 "账号或密码错误", which is what the account lookup learns from.
LocalReply AuthRoutes::login(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    const std::optional<Account> account
        = call.state->accounts().byPhoneOrEmail(text(body, "account"));
    if (!account)
        return LocalReply::error(404, QStringLiteral("账号不存在"));
    // The test for an empty password matters: an account created by SMS sign-in has none, and a
    // request without "password" would otherwise compare empty with empty and get in.
    if (account->password.isEmpty() || account->password != text(body, "password"))
        return LocalReply::error(401, QStringLiteral("账号或密码错误"));
    return signedIn(*call.state, account->openId);
}

// Succeeds without a token too, so a client can sign out at any time and repeat the call.
LocalReply AuthRoutes::logout(const LocalCall &call)
{
    if (!call.token.isEmpty())
        call.state->removeSession(call.token);
    return LocalReply::json({{"ok", true}});
}

// Tells the client which sign-in step to show. The format is not checked, so a malformed number
// that no account holds is just reported as not registered.
LocalReply AuthRoutes::phoneLookup(const LocalCall &call)
{
    const QString phone = text(call.jsonBody(), "phone");
    if (phone.isEmpty())
        return LocalReply::error(400, QStringLiteral("请输入手机号"));
    const std::optional<Account> account = call.state->accounts().byPhone(phone);
    // Checking has_value first keeps the password from being read when there is no account. A
    // number registered through phoneLogin gives registered true and passwordReady false until a
    // password is set.
    return LocalReply::json(
        {{"registered", account.has_value()},
         {"passwordReady", account.has_value() && !account->password.isEmpty()}});
}

// Any non-empty captcha token passes here; the code is always AccountRegistry::smsCode.
LocalReply AuthRoutes::phoneCode(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    if (text(body, "captchaToken").isEmpty())
        return LocalReply::error(400, QStringLiteral("请先完成安全验证"));
    if (!isPhoneNumber(text(body, "phone")))
        return LocalReply::error(400, QStringLiteral("手机号格式不正确"));
    // Nothing is remembered about the number, so phoneLogin accepts the code even if this request
    // was not made before.
    return LocalReply::json({{"sent", true}});
}

// Signs in with the SMS code; an unknown number registers a new account without organisation.
LocalReply AuthRoutes::phoneLogin(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    const QString phone = text(body, "phone");
    // Tested before the lookup, so that a wrong code cannot create an account.
    if (text(body, "code") != AccountRegistry::smsCode)
        return wrongCode();
    std::optional<Account> account = call.state->accounts().byPhone(phone);
    if (!account) {
        // The format matters just when an account is about to be created; a number already in the
        // registry signs in as it is.
        if (!isPhoneNumber(phone))
            return LocalReply::error(400, QStringLiteral("手机号格式不正确"));
        // The default name ends in the last four digits: a number ending in 5678 becomes "用户5678".
        // The account starts without e-mail and password.
        account = call.state->accounts().registerOutsider(QStringLiteral("用户") + phone.right(4),
                                                          phone, {}, {});
    }
    return signedIn(*call.state, account->openId);
}

// Sets a number without asking for the previous one; phoneChange is the variant that also requires
// the old number and its code.
LocalReply AuthRoutes::phoneBind(const LocalCall &call)
{
    std::optional<Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    const QJsonObject body = call.jsonBody();
    const QString phone = text(body, "phone");
    if (text(body, "code") != AccountRegistry::smsCode)
        return wrongCode();
    return bindPhone(call, *account, phone);
}

LocalReply AuthRoutes::phonePassword(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    const std::optional<Account> account = call.state->accounts().byPhone(text(body, "phone"));
    // An unknown number and a wrong password get the same answer, unlike login, which reports an
    // unknown account as 404. An account without a password is refused even if the request sends
    // none.
    if (!account || account->password.isEmpty() || account->password != text(body, "password"))
        return LocalReply::error(401, QStringLiteral("手机号或密码错误"));
    return signedIn(*call.state, account->openId);
}

// Sets the password of the number proven by the SMS code (registering it when unknown) and
// signs in.
LocalReply AuthRoutes::phonePasswordSet(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    const QString phone = text(body, "phone");
    const QString password = text(body, "password");
    if (text(body, "code") != AccountRegistry::smsCode)
        return wrongCode();
    // Checked before the lookup, so a refused password does not leave a newly registered account
    // behind. Five characters fail, six pass.
    if (password.size() < 6)
        return shortPassword();
    std::optional<Account> account = call.state->accounts().byPhone(phone);
    if (!account) {
        if (!isPhoneNumber(phone))
            return LocalReply::error(400, QStringLiteral("手机号格式不正确"));
        account = call.state->accounts().registerOutsider(QStringLiteral("用户") + phone.right(4),
                                                          phone, {}, {});
    }
    // New and existing accounts both arrive here. The optional holds a copy, so the password
    // counts only after saveAccount has written it.
    account->password = password;
    saveAccount(*call.state, *account);
    return signedIn(*call.state, account->openId);
}

// Lets the client confirm the code for the old number before asking for the new one. The result is
// not stored, so phoneChange wants the old code again.
LocalReply AuthRoutes::phoneChangeCheck(const LocalCall &call)
{
    if (!sessionAccount(call))
        return needsSession();
    if (text(call.jsonBody(), "code") != AccountRegistry::smsCode)
        return wrongCode();
    return LocalReply::json({{"ok", true}});
}

LocalReply AuthRoutes::phoneChange(const LocalCall &call)
{
    std::optional<Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    const QJsonObject body = call.jsonBody();
    const QString phone = text(body, "phone");
    // Both codes are needed, one for each number; either one wrong stops the change.
    if (text(body, "oldCode") != AccountRegistry::smsCode
        || text(body, "code") != AccountRegistry::smsCode)
        return wrongCode();
    // Compared exactly, without trimming. An account with no number bound matches when "oldPhone"
    // is left out, as both are empty.
    if (text(body, "oldPhone") != account->phone)
        return LocalReply::error(400, QStringLiteral("原手机号不正确"));
    // The format and ownership of the new number are checked there, as for a first binding.
    return bindPhone(call, *account, phone);
}

// Reports just whether the address is taken; the comparison ignores letter case, while the format
// is not checked.
LocalReply AuthRoutes::emailLookup(const LocalCall &call)
{
    const QString email = text(call.jsonBody(), "email");
    if (email.isEmpty())
        return LocalReply::error(400, QStringLiteral("请输入邮箱"));
    return LocalReply::json({{"registered", call.state->accounts().byEmail(email).has_value()}});
}

// The code is always AccountRegistry::emailCode; nothing is mailed.
LocalReply AuthRoutes::emailCode(const LocalCall &call)
{
    if (!text(call.jsonBody(), "email").contains(QLatin1Char('@')))
        return LocalReply::error(400, QStringLiteral("邮箱格式不正确"));
    return LocalReply::json({{"sent", true}});
}

// Confirms the code of the current address before the client asks for the new one. It records
// nothing, so the change itself has to send the code again.
LocalReply AuthRoutes::profileEmailCheck(const LocalCall &call)
{
    if (!sessionAccount(call))
        return needsSession();
    if (text(call.jsonBody(), "oldCode") != AccountRegistry::emailCode)
        return wrongCode();
    return LocalReply::json({{"ok", true}});
}

// Runs every check before creating anything, so a refused request leaves no account behind. The
// e-mail is required and the phone optional.
LocalReply AuthRoutes::registerAccount(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    const QString email = text(body, "email");
    const QString phone = text(body, "phone");
    const QString password = text(body, "password");
    if (!email.contains(QLatin1Char('@')))
        return LocalReply::error(400, QStringLiteral("邮箱格式不正确"));
    if (text(body, "code") != AccountRegistry::emailCode)
        return wrongCode();
    if (call.state->accounts().byEmail(email))
        return LocalReply::error(409, QStringLiteral("该邮箱已经注册"));
    if (password.size() < 6)
        return shortPassword();
    // The SMS code is demanded only with a phone number; without one, "phoneCode" is ignored.
    if (!phone.isEmpty()) {
        if (text(body, "phoneCode") != AccountRegistry::smsCode)
            return wrongCode();
        if (!isPhoneNumber(phone))
            return LocalReply::error(400, QStringLiteral("手机号格式不正确"));
        // Any holder is a conflict here, since the new account has no id yet that could match.
        if (call.state->accounts().byPhone(phone))
            return LocalReply::error(409, QStringLiteral("该手机号已绑定其他账号"));
    }
    // The name falls back in steps: "name", then "username", then the part of the address before
    // the @. Blank values count as missing, so an address starting with "li@" gives "li" when both
    // names are blank.
    QString name = text(body, "name").trimmed();
    if (name.isEmpty())
        name = text(body, "username").trimmed();
    if (name.isEmpty())
        name = email.section(QLatin1Char('@'), 0, 0);
    // Registration never joins an organisation; that takes createOrganisation or join afterwards,
    // with the token returned here.
    const Account account = call.state->accounts().registerOutsider(name, phone, email, password);
    return signedIn(*call.state, account.openId);
}

// The local service holds one organisation. While it has none, the founder's organisation
// becomes it; otherwise the new organisation stays with its founder's account in the registry
// and the organisation reads keep answering the sample studio.
LocalReply AuthRoutes::createOrganisation(const LocalCall &call)
{
    std::optional<Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    const QJsonObject body = call.jsonBody();
    const QString orgName = text(body, "orgName").trimmed();
    if (orgName.isEmpty())
        return LocalReply::error(400, QStringLiteral("请输入组织名称"));
    ServiceState &state = *call.state;
    // Keeps an account to one organisation, and stops a repeated request from founding a second
    // one.
    if (belongsToOrganisation(state, *account))
        return LocalReply::error(409, QStringLiteral("已加入组织"));

    // Work goes on in a copy of the outsider profile, which then either feeds the new member
    // record or replaces the old profile.
    QJsonObject profile = account->outsider;
    applyPerson(profile, body);
    // The last six characters of a fresh token, in upper case. join ignores letter case, so the
    // code may be typed either way.
    const QString joinCode = AccountRegistry::newSessionToken().right(6).toUpper();
    if (state.company().isEmpty()) {
        // The id is derived from the founder: openId "u7" gives "org-u7", and the member's
        // profileId becomes "pf-u7".
        state.setCompany({{"id", "org-" + account->openId},
                          {"name", orgName},
                          {"joinCode", joinCode},
                          {"createdAt", state.clock().now().toMSecsSinceEpoch()}});
        QJsonObject member {{"openId", account->openId},
                            {"accountId", profile.value("accountId")},
                            {"profileId", "pf-" + account->openId},
                            {"name", profile.value("name")},
                            {"title", QStringLiteral("创始人")},
                            {"avatarColor", profile.value("avatarColor")},
                            {"phone", account->phone},
                            {"email", account->email},
                            {"isSuper", true},
                            {"permissions", allowAll()},
                            {"joinedAt", state.clock().now().toMSecsSinceEpoch()},
                            {"left", false}};
        if (profile.contains("avatarUrl"))
            member.insert("avatarUrl", profile.value("avatarUrl"));
        state.putMember(member);
        // The member record now holds the profile, so the registry keeps just the credentials.
        // From here on belongsToOrganisation recognises the account by its member record.
        account->outsider = {};
    } else {
        // No member record exists in this case, so clearing needsOrg is what makes
        // belongsToOrganisation answer true from now on.
        profile.insert("needsOrg", false);
        profile.insert("isSuper", true);
        profile.insert("title", QStringLiteral("创始人"));
        profile.insert("orgName", orgName);
        profile.insert("joinCode", joinCode);
        profile.insert("permissions", allowAll());
        profile.insert("orgCreatedAt", state.clock().now().toMSecsSinceEpoch());
        account->outsider = profile;
    }
    // Saves the account for both branches; until then the registry still has the old outsider
    // profile.
    state.accounts().put(*account);
    return LocalReply::json({{"token", call.token}, {"viewer", state.viewer(account->openId)}});
}

// With {"email", "code"}: the offers for an e-mail address; with a session: the offers for the
// signed-in account's e-mail.
LocalReply AuthRoutes::joinOffers(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    QString email;
    // The presence of "email" decides, even if a session exists: the code then proves the address,
    // and no sign-in is needed.
    if (body.contains("email")) {
        if (text(body, "code") != AccountRegistry::emailCode)
            return wrongCode();
        email = text(body, "email");
    } else {
        const std::optional<Account> account = sessionAccount(call);
        if (!account)
            return needsSession();
        email = account->email;
    }
    QJsonArray orgs;
    const bool invited
        = std::any_of(call.state->accounts().invitedEmails().cbegin(),
                      call.state->accounts().invitedEmails().cend(), [&](const QString &invited) {
                          return invited.compare(email, Qt::CaseInsensitive) == 0;
                      });
    // At most one offer can result. An address that was not invited, or a service without a
    // company, gets an empty list and not an error.
    if (invited && !call.state->company().isEmpty())
        orgs.append(companyOffer(*call.state));
    return LocalReply::json({{"orgs", orgs}});
}

// Joining by offer ("orgId") or by join code ("code") asks the organisation; the account then
// waits for approval.
LocalReply AuthRoutes::join(const LocalCall &call)
{
    std::optional<Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    const QJsonObject company = state.company();
    // An "orgId" takes precedence; a "code" sent along with it is not looked at.
    if (body.contains("orgId")) {
        // The id must match exactly, whereas the join code below is trimmed and compared without
        // regard to case.
        if (company.isEmpty() || text(body, "orgId") != company.value("id").toString())
            return LocalReply::error(404, QStringLiteral("组织不存在"));
    } else if (company.isEmpty()
               || text(body, "code")
                       .trimmed()
                       .compare(company.value("joinCode").toString(), Qt::CaseInsensitive)
                   != 0) {
        return LocalReply::error(400, QStringLiteral("组织码无效"));
    }
    // Comes after the organisation is found, so a wrong id or code is reported first, even to an
    // account that already belongs.
    if (belongsToOrganisation(state, *account))
        return LocalReply::error(409, QStringLiteral("已加入组织"));
    QJsonObject profile = account->outsider;
    applyPerson(profile, body);
    // Clearing needsOrg blocks a second request while this one is pending. No member record is
    // written; the waiting state lives in the outsider profile alone.
    profile.insert("needsOrg", false);
    profile.insert("awaitingAllow", true);
    profile.insert("orgName", company.value("name"));
    account->outsider = profile;
    state.accounts().put(*account);
    return LocalReply::json({{"token", call.token}, {"viewer", state.viewer(account->openId)}});
}
