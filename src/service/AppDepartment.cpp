/*
 * Reads departments one by one or as an array, with list handing each object to fromJson, which
 * also accepts an absent object and then gives no record.
 */
#include "AppDepartment.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<AppDepartment> AppDepartment::fromJson(const std::optional<QJsonObject> &json)
{
    if (!json)
        return std::nullopt;
    const auto value = [&json](const char *key) { return json->value(QLatin1String(key)); };
    const auto id = jsonText(value("id"));
    const auto name = jsonText(value("name"));
    if (!id || !name)
        return std::nullopt;

    const QJsonObject permissionObject = jsonObject(value("permissions"));
    AppDepartment department;
    department.id = *id;
    department.name = *name;
    // Parent and lead stay optional, so a missing value remains distinct from an empty string.
    department.parentId = jsonText(value("parentId"));
    department.leadOpenId = jsonText(value("leadOpenId"));
    department.permissions = StaffPermissions::fromJSON(permissionObject);
    // The flag inside "permissions" wins over the one beside it, and with neither the department
    // is allowed. For example, permissions {"allowed": false} next to "allowed": true gives false.
    department.allowed = jsonFlag(permissionObject.value(QLatin1String("allowed")))
                             .value_or(jsonFlag(value("allowed")).value_or(true));
    return department;
}

QList<AppDepartment> AppDepartment::list(const QJsonValue &json)
{
    return jsonObjectList(json, [](const QJsonObject &object) { return fromJson(object); });
}
