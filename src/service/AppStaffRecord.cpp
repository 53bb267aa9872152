/*
 * Reads members, current or left, from the service's objects. fromJson settles identity first and
 * gives up without an id or name; after that, unreadable fields only fall back to defaults. list
 * applies it to an array and passes the accepted records through firstPerId.
 */
#include "AppStaffRecord.h"

#include "FirstPerId.h"
#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<AppStaffRecord> AppStaffRecord::fromJson(const std::optional<QJsonObject> &json)
{
    if (!json)
        return std::nullopt;
    const auto value = [&json](const char *key) { return json->value(QLatin1String(key)); };
    auto id = jsonText(value("id"));
    // "openId" is consulted only when "id" is not a string, so an empty "id" is kept as it is.
    if (!id)
        id = jsonText(value("openId"));
    const auto name = jsonTrimmedText(value("name"));
    if (!id || !name || name->isEmpty())
        return std::nullopt;

    const QJsonObject permissionObject = jsonObject(value("permissions"));
    AppStaffRecord record;
    record.id = *id;
    record.name = *name;
    record.avatarUrl = normalizedImageURL(jsonText(value("avatarUrl")));
    record.title = jsonText(value("title")).value_or(QString());
    record.department = jsonText(value("department")).value_or(QString());
    record.departmentId = jsonText(value("departmentId"));
    // A missing flag denies access here, whereas a department without one is allowed.
    record.allowed = jsonFlag(value("allowed")).value_or(false);
    record.isSuper = jsonFlag(value("isSuper")).value_or(false);
    record.leftAt = jsonDate(value("leftAt"));
    // The raw permissions are kept beside the resolved ones and must be set first, since the next
    // step lays them over the defaults to get the effective rights.
    record.permissionRaw = PermissionRaw::fromJSON(permissionObject);
    record.permissions
        = StaffPermissions::fromRaw(StaffPermissions::defaults(), record.permissionRaw);
    record.email = jsonTrimmedText(value("email")).value_or(QString());
    record.loginBound = jsonFlag(value("loginBound")).value_or(false);
    record.avatarColor = jsonText(value("avatarColor")).value_or(QString());
    return record;
}

QList<AppStaffRecord> AppStaffRecord::list(const QJsonValue &json)
{
    return firstPerId(
        jsonObjectList(json, [](const QJsonObject &object) { return fromJson(object); }));
}
