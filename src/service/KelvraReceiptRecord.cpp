#include "KelvraReceiptRecord.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraReceiptRecord> KelvraReceiptRecord::fromJson(const QJsonObject &json)
{
    const auto amount = jsonInt(json.value(QLatin1String("amount")));
    if (!amount)
        return std::nullopt;
    KelvraReceiptRecord record;
    record.number = jsonText(json.value(QLatin1String("number"))).value_or(QString());
    record.amount = *amount;
    record.occurredOn = jsonDate(json.value(QLatin1String("occurredOn")));
    record.note = jsonText(json.value(QLatin1String("note"))).value_or(QStringLiteral("收款"));
    return record;
}

QList<KelvraReceiptRecord> KelvraReceiptRecord::list(const QJsonValue &json)
{
    return jsonObjectList(json, [](const QJsonObject &object) { return fromJson(object); });
}
