/*
 * Reads the id and a display title for projects and tasks through two separate readers, because
 * their titles come from different keys.
 */
#include "AppLeaveItem.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<AppLeaveItem> AppLeaveItem::fromJson(const QJsonObject &json)
{
    const auto id = jsonText(json.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    // Fallback happens only when a value is not a string, so an empty "name" still wins. {"id":
    // "7", "title": "A"} gives "A", and {"id": "7"} gives "7".
    const auto title = jsonText(json.value(QLatin1String("name")))
                           .value_or(jsonText(json.value(QLatin1String("title"))).value_or(*id));
    return AppLeaveItem {*id, title};
}

std::optional<AppLeaveItem> AppLeaveItem::fromTaskJson(const QJsonObject &json)
{
    const auto id = jsonText(json.value(QLatin1String("id")));
    if (!id)
        return std::nullopt;
    return AppLeaveItem {*id, jsonText(json.value(QLatin1String("title"))).value_or(*id)};
}
