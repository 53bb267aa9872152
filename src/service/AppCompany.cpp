/*
 * Turns a JSON object keyed by role into a map of permissions, leaving each role's reading to
 * StaffPermissions.
 */
#include "AppCompany.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

QMap<QString, StaffPermissions> AppCompany::roleDefaultsFromJson(const QJsonValue &json)
{
    QMap<QString, StaffPermissions> result;
    if (!json.isObject())
        return result;
    const QJsonObject roles = json.toObject();
    // Keys are kept as sent, so roles differing only in case stay apart.
    for (auto it = roles.begin(); it != roles.end(); ++it)
        result.insert(it.key(), StaffPermissions::fromJSON(jsonObject(it.value())));
    return result;
}
