/*
 * Reads finance records so that each one gets an id and usable defaults whatever the service
 * sends. fromJson picks the id first from the data and otherwise from derivedID, which hashes the
 * whole object. projectKey and centsAmount then work on the stored fields alone, giving a grouping
 * key and one amount in cents.
 */
#include "AppReceiptRecord.h"

#include "JsonReading.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <limits>

namespace {

// Names the derived ids of finance records without "id" and "number".
const QUuid derivedIDNamespace(QStringLiteral("{6f1c2a4e-8b0d-5e37-9a41-3c7d2f95b6e8}"));

QString textOr(const QJsonObject &json, const char *key, const QString &fallback)
{
    return jsonText(json.value(QLatin1String(key))).value_or(fallback);
}

} // namespace

QString AppReceiptRecord::derivedID(const QJsonObject &json)
{
    // Object keys serialise sorted, so the compact form is canonical.
    const QByteArray canonical = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // A version 5 UUID depends only on the namespace and the bytes, so changing either, or the
    // JSON format, would change the ids of existing records. Any altered field in the object also
    // gives a new id.
    return QUuid::createUuidV5(derivedIDNamespace, canonical)
        .toString(QUuid::WithoutBraces)
        .toUpper();
}

AppReceiptRecord AppReceiptRecord::fromJson(const QJsonObject &json)
{
    AppReceiptRecord record;
    record.amountCents = jsonInt(json.value(QLatin1String("amountCents")));
    // Visibility follows "amountCents" alone. {"amount": 5} gives amountVisible false, although
    // centsAmount() still returns 500.
    record.amountVisible = record.amountCents.has_value();
    // An id that is an empty string is still taken, because the fallbacks apply only when the
    // value is not a string.
    if (const auto id = jsonText(json.value(QLatin1String("id"))))
        record.id = *id;
    else if (const auto number = jsonText(json.value(QLatin1String("number"))))
        record.id = *number;
    else
        record.id = derivedID(json);
    record.number = textOr(json, "number", {});
    record.amount = jsonInt(json.value(QLatin1String("amount"))).value_or(0);
    record.occurredOn = jsonDate(json.value(QLatin1String("occurredOn")));
    record.note = textOr(json, "note", QStringLiteral("收款"));
    record.project = jsonText(json.value(QLatin1String("project")));
    record.projectId = jsonText(json.value(QLatin1String("projectId")));
    // Stored under another name than its key; a record without the flag counts as collected.
    record.collected = jsonFlag(json.value(QLatin1String("settled"))).value_or(true);
    record.direction = textOr(json, "direction", QStringLiteral("income"));
    record.category = textOr(json, "category", {});
    record.taskId = textOr(json, "taskId", {});
    record.taskTitle = textOr(json, "taskTitle", {});
    record.counterparty = textOr(json, "counterparty", {});
    record.paymentMethod = textOr(json, "paymentMethod", {});
    record.version = jsonInt(json.value(QLatin1String("version"))).value_or(0);
    record.derived = jsonFlag(json.value(QLatin1String("derived"))).value_or(false);
    record.plannedOn = jsonDate(json.value(QLatin1String("plannedOn")));
    record.allocationMethod = textOr(json, "allocationMethod", QStringLiteral("cash"));
    record.allocationStartMonth = textOr(json, "allocationStartMonth", {});
    record.allocationEndMonth = textOr(json, "allocationEndMonth", {});
    return record;
}

QString AppReceiptRecord::projectKey() const
{
    // The prefixes keep a project id apart from a project name with the same text. An empty id
    // falls through to the name, so projectId "" with project "A" gives "name:A".
    if (projectId && !projectId->isEmpty())
        return QStringLiteral("id:") + *projectId;
    if (project && !project->isEmpty())
        return QStringLiteral("name:") + *project;
    return QStringLiteral("unassigned");
}

qint64 AppReceiptRecord::centsAmount() const
{
    // Exact cents win over the whole amount, even when they are 0 or the two disagree.
    if (amountCents)
        return *amountCents;
    qint64 cents = 0;
    // The builtin returns true when the product does not fit, and cents then holds a wrapped value
    // that must not be used. The factor is positive, so the sign of amount tells which bound was
    // passed. An amount of 12 gives 1200.
    if (__builtin_mul_overflow(amount, qint64(100), &cents))
        return amount < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return cents;
}
