/*
 * Reads invitations, folding missing and non-string fields into empty strings so that one
 * emptiness test covers both cases.
 */
#include "AppInvite.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<AppInvite> AppInvite::fromJson(const QJsonObject &json)
{
    const auto text = [&json](const char *key) {
        return jsonText(json.value(QLatin1String(key))).value_or(QString());
    };
    AppInvite invite;
    invite.code = text("code");
    invite.email = text("email");
    // A phone or name alone does not make an invitation: {"phone": "1"} gives nothing, {"code":
    // "A"} is accepted.
    if (invite.code.isEmpty() && invite.email.isEmpty())
        return std::nullopt;
    invite.phone = text("phone");
    invite.name = text("name");
    // The match is exact, so any other status, or none, reads as not joined.
    invite.joined = text("status") == QLatin1String("joined");
    return invite;
}

QList<AppInvite> AppInvite::list(const QJsonValue &json)
{
    return jsonObjectList(json, [](const QJsonObject &object) { return fromJson(object); });
}
