/*
 * Decodes one catalogue option, checking the JSON kind of each value before converting it, because
 * Qt's conversions would quietly turn a wrong kind into an empty text or false.
 */
#include "ProjectOption.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<ProjectOption> ProjectOption::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue enabled = object.value(QLatin1String("enabled"));
    const QJsonValue billingRule = object.value(QLatin1String("billingRule"));
    if (!id.isString() || !name.isString() || !enabled.isBool())
        return std::nullopt;
    // A missing key reads as undefined; it and null leave billingRule absent, while a number
    // rejects the whole option.
    if (!billingRule.isUndefined() && !billingRule.isNull() && !billingRule.isString())
        return std::nullopt;
    ProjectOption option;
    option.id = id.toString();
    option.name = name.toString();
    option.enabled = enabled.toBool();
    if (billingRule.isString())
        option.billingRule = billingRule.toString();
    return option;
}
