/*
 * Reads customers tolerantly: only the id or the name can reject a record, while other unreadable
 * fields become empty.
 */
#include "AppCustomerRecord.h"

#include "FirstPerId.h"
#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<AppCustomerRecord> AppCustomerRecord::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const auto id = jsonText(value("id"));
    const auto name = jsonTrimmedText(value("name"));
    // The name is tested after trimming, so "  " is rejected, but an empty string id passes.
    if (!id || !name || name->isEmpty())
        return std::nullopt;
    AppCustomerRecord record;
    record.id = *id;
    record.name = *name;
    record.kind = jsonText(value("kind")).value_or(QString());
    record.phone = jsonText(value("phone")).value_or(QString());
    record.projectIds = jsonIDList(value("projectIds"));
    record.projects = jsonStringArray(value("projects")).value_or(QStringList());
    return record;
}

QList<AppCustomerRecord> AppCustomerRecord::list(const QJsonValue &json)
{
    // firstPerId sees only records that fromJson accepted, so an unreadable entry cannot displace
    // a later one with the same id.
    return firstPerId(
        jsonObjectList(json, [](const QJsonObject &object) { return fromJson(object); }));
}
