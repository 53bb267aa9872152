/*
 * Serves the account-level writes: changing profile or e-mail, registering a push device,
 * reporting a fault and deleting the account. Handlers that change data check the JSON body first
 * and then write through the call's ServiceState, which gives access to member records, sessions
 * and the account registry. A member's profile lives in the member record and an outsider's in the
 * registry, so profile writes choose between the two. The deletion plan and both deletion handlers
 * share deletionRequirements, so a deletion enforces what the plan lists. Records are edited as
 * local copies and take effect once they are put back.
 */
#include "AccountRoutes.h"

#include "LocalCall.h"
#include "LocalService.h"
#include "RouteHelpers.h"
#include "ServiceState.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The revision is compared as a string when a deletion is confirmed. A company record without a
// string under "revision", for example one holding the number 3, counts as "1", so plan and
// confirmation still agree.
QString companyRevision(const QJsonObject &company)
{
    const QJsonValue revision = company.value("revision");
    return revision.isString() ? revision.toString() : QStringLiteral("1");
}

// Removes the member from the organisation (kept as one who left, so old tasks still name
// them), ends every session and forgets the credentials.
void removeAccount(ServiceState &state, const QString &memberId)
{
    // An account outside the organisation has no member record, so the marking is skipped and just
    // its sessions and credentials go.
    QJsonObject member = state.member(memberId);
    if (!member.isEmpty()) {
        member.insert("left", true);
        member.insert("leftAt", state.clock().now().toMSecsSinceEpoch());
        state.putMember(member);
    }
    state.removeSessionsOf(memberId);
    state.accounts().remove(memberId);
    state.bumpCollabStamp();
}

// Writes a profile key into the member record, or into the profile of an account outside the
// organisation.
void putProfileValue(ServiceState &state, AccountRegistry::Account &account, const char *key,
                     const QString &value)
{
    // The member record wins when there is one; the outsider profile is the fallback.
    QJsonObject member = state.member(account.openId);
    if (!member.isEmpty()) {
        member.insert(QLatin1String(key), value);
        state.putMember(member);
        return;
    }
    // The account is taken by reference so that a second call builds on the first. When updateMe
    // sets name and avatar in one request, the second put still carries the new name.
    account.outsider.insert(QLatin1String(key), value);
    state.accounts().put(account);
}

LocalReply deleted()
{
    return LocalReply::json({{"deleted", true}});
}

} // namespace

void AccountRoutes::install(LocalService &service)
{
    service.addRoute("POST", "app/push/apple/devices", &AccountRoutes::registerPushDevice);
    service.addRoute("PATCH", "app/me", &AccountRoutes::updateMe);
    service.addRoute("POST", "app/auth/profile-email/code", &AccountRoutes::profileEmailCode);
    service.addRoute("POST", "app/fault-reports", &AccountRoutes::faultReport);
    service.addRoute("GET", "app/account/deletion-plan", &AccountRoutes::deletionPlan);
    service.addRoute("DELETE", "app/account", &AccountRoutes::deleteAccount);
    service.addRoute("POST", "app/account/delete", &AccountRoutes::deleteAccountWithChoices);
}

// Yields at most one requirement, because the state holds a single company. The list is empty when
// there is no company, when the member is unknown, has left or is no super admin, and when another
// super admin remains; in those cases the account can be deleted straight away.
QList<QJsonObject> AccountRoutes::deletionRequirements(const ServiceState &state,
                                                       const QString &memberId)
{
    const QJsonObject company = state.company();
    const QJsonObject self = state.member(memberId);
    if (company.isEmpty() || self.isEmpty() || self.value("left").toBool()
        || !self.value("isSuper").toBool())
        return {};
    // One other super admin is enough to keep the organisation running, so nothing has to be
    // settled.
    for (const QJsonObject &member : state.members()) {
        if (member.value("openId").toString() != memberId && member.value("isSuper").toBool())
            return {};
    }
    QJsonArray candidates;
    for (const QJsonObject &member : state.members()) {
        const QString id = member.value("openId").toString();
        if (id != memberId)
            candidates.append(QJsonObject {{"id", id}, {"name", member.value("name")}});
    }
    // The outer braces are the list and the inner ones its single object. The count includes the
    // member who is leaving while the candidates do not: with five members, memberCount is 5 and
    // there are four candidates.
    return {{{"orgId", company.value("id")},
             {"orgName", company.value("name")},
             {"memberCount", qint64(state.members().size())},
             {"canDissolve", true},
             {"revision", companyRevision(company)},
             {"candidates", candidates}}};
}

LocalReply AccountRoutes::deletionPlan(const LocalCall &call)
{
    QJsonArray requirements;
    for (const QJsonObject &requirement : deletionRequirements(*call.state, call.memberId))
        requirements.append(requirement);
    return LocalReply::json({{"requirements", requirements}});
}

// A device token of lower-case hexadecimal digits, in the development or production
// environment.
LocalReply AccountRoutes::registerPushDevice(const LocalCall &call)
{
    // The digits must come in pairs, so "0a1b" matches while "0a1", "0A" and an empty token do
    // not.
    static const QRegularExpression hex(QStringLiteral("^([0-9a-f]{2})+$"));
    const QJsonObject body = call.jsonBody();
    const QString deviceToken = body.value("deviceToken").toString();
    const QString environment = body.value("environment").toString();
    if (!hex.match(deviceToken).hasMatch())
        return LocalReply::error(400, QStringLiteral("设备令牌无效"));
    if (environment != QLatin1String("development") && environment != QLatin1String("production"))
        return LocalReply::error(400, QStringLiteral("推送环境无效"));
    // The id of the call may have no account in the registry; this is answered as not signed in.
    std::optional<AccountRegistry::Account> account = call.state->accounts().byId(call.memberId);
    if (!account)
        return LocalReply::error(401, QStringLiteral("请先登录"));
    // The environment is part of the entry, so the same token registered for development and
    // production gives two entries, while repeating one of them adds nothing.
    const QString device = environment + QLatin1Char(':') + deviceToken;
    if (!account->pushDevices.contains(device))
        account->pushDevices.append(device);
    // byId returned a copy, so the extended device list is lost unless it is put back.
    call.state->accounts().put(*account);
    return LocalReply::json({{"ready", true}, {"registered", true}});
}

// The short way out, for accounts with nothing to settle. A sole super admin gets a 409 and has to
// use deleteAccountWithChoices.
LocalReply AccountRoutes::deleteAccount(const LocalCall &call)
{
    if (!deletionRequirements(*call.state, call.memberId).isEmpty())
        return LocalReply::error(409, QStringLiteral("请先处理名下组织再注销"));
    removeAccount(*call.state, call.memberId);
    return deleted();
}

LocalReply AccountRoutes::deleteAccountWithChoices(const LocalCall &call)
{
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    // Requires the JSON value true itself; the string "true" or the number 1 is refused.
    if (body.value("confirmed") != QJsonValue(true))
        return LocalReply::error(400, QStringLiteral("请确认注销"));
    const QJsonArray choices = body.value("choices").toArray();
    // Computed afresh instead of relying on the plan the client saw, since members and roles may
    // have changed since then. With no requirements, an empty choices list passes and the account
    // is simply removed.
    const QList<QJsonObject> requirements = deletionRequirements(state, call.memberId);
    if (choices.size() != requirements.size())
        return LocalReply::error(409, QStringLiteral("组织处理方式与当前情况不符，请刷新后重试"));

    // Every choice is checked before anything changes.
    for (const QJsonObject &requirement : requirements) {
        const auto choice = std::find_if(choices.begin(), choices.end(), [&](const QJsonValue &c) {
            return c.toObject().value("orgId") == requirement.value("orgId");
        });
        if (choice == choices.end())
            return LocalReply::error(409,
                                     QStringLiteral("组织处理方式与当前情况不符，请刷新后重试"));
        const QJsonObject settled = choice->toObject();
        // Both sides are JSON values, so type matters: a choice must send the revision back as the
        // string it received. The number 1 does not equal "1" and ends in the 409, as does a
        // missing revision.
        if (settled.value("revision") != requirement.value("revision"))
            return LocalReply::error(409, QStringLiteral("组织信息已更新，请刷新后重试"));
        const QString action = settled.value("action").toString();
        if (action == QLatin1String("handover")) {
            const QString successorId = settled.value("successorId").toString();
            const QJsonObject successor = state.member(successorId);
            // The successor must be somebody else, have a member record and not have left;
            // otherwise the organisation would end up without an active super admin.
            if (successorId == call.memberId || successor.isEmpty()
                || successor.value("left").toBool())
                return LocalReply::error(400, QStringLiteral("接任人无效"));
        } else if (action == QLatin1String("dissolve")) {
            // Dissolving needs its own confirmation besides the "confirmed" flag for the account.
            if (settled.value("confirmDissolution") != QJsonValue(true))
                return LocalReply::error(400, QStringLiteral("请确认解散组织"));
        } else {
            return LocalReply::error(400, QStringLiteral("组织处理方式无效"));
        }
    }

    // The checks above let just the two known actions through, so anything that is not a handover
    // here is a confirmed dissolution.
    for (const QJsonValue &value : choices) {
        const QJsonObject settled = value.toObject();
        if (settled.value("action").toString() == QLatin1String("handover")) {
            QJsonObject successor = state.member(settled.value("successorId").toString());
            successor.insert("isSuper", true);
            state.putMember(successor);
        } else {
            state.setCompany({});
        }
    }
    // Comes last, so that the successor is already super admin, or the company already cleared,
    // when the member is marked as left.
    removeAccount(state, call.memberId);
    return deleted();
}

LocalReply AccountRoutes::updateMe(const LocalCall &call)
{
    std::optional<AccountRegistry::Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    ServiceState &state = *call.state;
    const QJsonObject body = call.jsonBody();
    // The presence of "email" alone picks the branch: a request carrying both an e-mail and a name
    // moves the address and ignores the name.
    if (body.contains("email")) {
        const QString email = body.value("email").toString().trimmed();
        if (!email.contains(QLatin1Char('@')))
            return LocalReply::error(400, QStringLiteral("邮箱格式不正确"));
        if (body.value("code").toString() != AccountRegistry::emailCode
            || body.value("oldCode").toString() != AccountRegistry::emailCode)
            return wrongCode();
        // Letter case does not matter. An account without an e-mail passes when "oldEmail" is
        // omitted, because both sides are then empty.
        if (body.value("oldEmail").toString().compare(account->email, Qt::CaseInsensitive) != 0)
            return LocalReply::error(400, QStringLiteral("原邮箱不正确"));
        // Finding the account itself as holder is fine, so sending the current address again is no
        // conflict.
        const std::optional<AccountRegistry::Account> holder = state.accounts().byEmail(email);
        if (holder && holder->openId != account->openId)
            return LocalReply::error(409, QStringLiteral("该邮箱已经注册"));
        account->email = email.toLower();
        state.accounts().put(*account);
        // The member record has its own copy of the address, which has to follow the registry.
        QJsonObject member = state.member(account->openId);
        if (!member.isEmpty()) {
            member.insert("email", account->email);
            state.putMember(member);
        }
        return LocalReply::json({{"viewer", state.viewer(account->openId)}});
    }
    const QString personName = body.value("personName").toString().trimmed();
    const QString avatar = body.value("avatarUrl").toString();
    // One usable value is enough. With a name and an avatar that is no image data URI, the name is
    // saved, the avatar is skipped and the request still succeeds.
    if (personName.isEmpty() && !avatar.startsWith(QLatin1String("data:image/")))
        return LocalReply::error(400, QStringLiteral("先写下昵称或头像"));
    if (!personName.isEmpty())
        putProfileValue(state, *account, "name", personName);
    if (avatar.startsWith(QLatin1String("data:image/")))
        putProfileValue(state, *account, "avatarUrl", avatar);
    state.bumpCollabStamp();
    return LocalReply::json({{"viewer", state.viewer(account->openId)}});
}

// Nothing is mailed: the code is always AccountRegistry::emailCode. A code for the new address
// needs the accepted code of the current one.
LocalReply AccountRoutes::profileEmailCode(const LocalCall &call)
{
    const std::optional<AccountRegistry::Account> account = sessionAccount(call);
    if (!account)
        return needsSession();
    const QJsonObject body = call.jsonBody();
    const QString purpose = body.value("purpose").toString();
    // The code for the current address is acknowledged without looking at any other field.
    if (purpose == QLatin1String("old"))
        return LocalReply::json({{"sent", true}});
    if (purpose != QLatin1String("new"))
        return LocalReply::error(400, QStringLiteral("验证码用途无效"));
    if (body.value("oldCode").toString() != AccountRegistry::emailCode)
        return LocalReply::error(400, QStringLiteral("原邮箱验证码错误"));
    const QString email = body.value("email").toString().trimmed();
    if (!email.contains(QLatin1Char('@')))
        return LocalReply::error(400, QStringLiteral("邮箱格式不正确"));
    // Nothing is reserved here, so updateMe repeats this check when the address is really changed.
    const std::optional<AccountRegistry::Account> holder = call.state->accounts().byEmail(email);
    if (holder && holder->openId != account->openId)
        return LocalReply::error(409, QStringLiteral("该邮箱已经注册"));
    return LocalReply::json({{"sent", true}});
}

// Stores nothing: a complete report is acknowledged with its own id, which is why repeating an id
// gives the same 201 again.
LocalReply AccountRoutes::faultReport(const LocalCall &call)
{
    const QJsonObject body = call.jsonBody();
    if (body.value("description").toString().trimmed().isEmpty()
        || body.value("contact").toString().trimmed().isEmpty())
        return LocalReply::error(400, QStringLiteral("请填写问题描述和联系方式"));
    if (body.value("reportId").toString().isEmpty())
        return LocalReply::error(400, QStringLiteral("缺少报告编号"));
    return LocalReply::json({{"id", body.value("reportId")}}, 201);
}
