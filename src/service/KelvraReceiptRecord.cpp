/*
 * Reads receipt entries, alone or as a list, with the amount as the one field an entry cannot do
 * without.
 */
#include "KelvraReceiptRecord.h"

#include "JsonReading.h"
#include "JsonTree.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraReceiptRecord> KelvraReceiptRecord::fromJson(const QJsonObject &json)
{
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraReceiptRecord> KelvraReceiptRecord::fromJson(const JsonNode &json)
{
    const auto amount = jsonInt(json.value(QLatin1String("amount")));
    // Tests presence, not value: an amount of 0 makes a record, a missing one does not.
    if (!amount)
        return std::nullopt;
    KelvraReceiptRecord record;
    record.number = jsonText(json.value(QLatin1String("number"))).value_or(QString());
    record.amount = *amount;
    record.occurredOn = jsonDate(json.value(QLatin1String("occurredOn")));
    // The default stands in only for a note that is not a string; an empty note stays empty.
    record.note = jsonText(json.value(QLatin1String("note"))).value_or(QStringLiteral("收款"));
    return record;
}

QList<KelvraReceiptRecord> KelvraReceiptRecord::list(const QJsonValue &json)
{
    const JsonTree tree = JsonTree::fromValue(json);
    return list(tree.root());
}

QList<KelvraReceiptRecord> KelvraReceiptRecord::list(const JsonNode &json)
{
    return jsonObjectList(json, [](const JsonNode &object) { return fromJson(object); });
}
