/*
 * Shared pieces for the route handlers: ready-made error replies, and lookups that turn a call
 * into an account, a member and that member's rights. The member is read from the state at each
 * check, so a changed permission takes effect at the next one.
 */
#include "RouteHelpers.h"

#include "LocalCall.h"
#include "ServiceState.h"

#include <algorithm>

LocalReply needsSession()
{
    return LocalReply::error(401, QStringLiteral("请先登录"));
}

LocalReply wrongCode()
{
    return LocalReply::error(400, QStringLiteral("验证码错误"));
}

LocalReply unknownPath()
{
    return LocalReply::error(404, QStringLiteral("接口不存在"));
}

LocalReply refused()
{
    return LocalReply::error(403, QStringLiteral("没有人事管理权限"));
}

std::optional<AccountRegistry::Account> sessionAccount(const LocalCall &call)
{
    const QString memberId = call.state->memberForToken(call.token);
    // An empty token is refused whatever the lookup gave, so a call without a token has no
    // account.
    if (call.token.isEmpty() || memberId.isEmpty())
        return std::nullopt;
    return call.state->accounts().byId(memberId);
}

QJsonObject memberOf(const LocalCall &call)
{
    return call.state->member(call.memberId);
}

bool isSuper(const LocalCall &call)
{
    return memberOf(call).value("isSuper").toBool();
}

bool mayManage(const LocalCall &call)
{
    const QJsonObject member = memberOf(call);
    // Super admins pass without an "hr" entry; for others a missing entry reads as false.
    return member.value("isSuper").toBool()
        || member.value("permissions").toObject().value("edit").toObject().value("hr").toBool();
}

bool holdsTask(const QJsonObject &task, const QString &memberId)
{
    const QJsonArray assignees = task.value("assignees").toArray();
    // A task without assignees is held by nobody, since any_of over an empty array is false.
    return std::any_of(assignees.begin(), assignees.end(), [&memberId](const QJsonValue &person) {
        return person.toObject().value("id").toString() == memberId;
    });
}

QJsonArray toArray(const QList<QJsonObject> &objects)
{
    QJsonArray result;
    for (const QJsonObject &object : objects)
        result.append(object);
    return result;
}
