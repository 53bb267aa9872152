#include "KelvraProjectRecord.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraProjectRecord> KelvraProjectRecord::fromJson(const QJsonObject &json)
{
    if (json.isEmpty())
        return std::nullopt;
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    // The first key when it holds a string (even an empty one), else the second.
    const auto textOf = [&value](const char *first, const char *second) {
        if (auto text = jsonText(value(first)))
            return text;
        return jsonText(value(second));
    };

    const auto id = jsonText(value("id"));
    const auto name = jsonText(value("name"));
    if (!id || !name || name->isEmpty())
        return std::nullopt;

    KelvraProjectRecord record;
    record.id = *id;
    record.name = *name;
    record.customer = jsonText(value("customer"));
    record.billingType = textOf("contractTypeName", "billingType");
    record.status = jsonText(value("status"));
    record.level = textOf("projectCategoryName", "level");
    record.warning = jsonText(value("warning"));
    record.producer = jsonText(value("producer"));
    record.producerId = jsonText(value("producerId"));
    record.producerAvatarUrl = normalizedImageURL(jsonText(value("producerAvatarUrl")));
    record.producerAvatarColor = jsonText(value("producerAvatarColor")).value_or(QString());
    record.members = KelvraPerson::list(value("members"));
    record.signedOn = jsonDate(value("signedOn"));
    record.cycleStart = jsonDate(value("cycleStart"));
    record.cycleEnd = jsonDate(value("cycleEnd"));
    record.quotaCount = jsonInt(value("quotaCount"));
    record.cycleAmount = jsonInt(value("cycleAmount"));
    record.termMonths = jsonInt(value("termMonths"));
    record.doneCount = jsonInt(value("doneCount"));
    record.currentCycleDone = jsonInt(value("currentCycleDone"));
    record.completedCycles = jsonInt(value("completedCycles"));
    record.currentCycle = jsonInt(value("currentCycle"));
    if (value("progress").isDouble())
        record.progress = value("progress").toDouble();
    record.cycleElapsedDays = jsonInt(value("cycleElapsedDays"));
    record.daysSinceLastPublish = jsonInt(value("daysSinceLastPublish"));
    record.elapsedDays = jsonInt(value("elapsedDays"));
    record.receivable = jsonInt(value("receivable"));
    record.collected = jsonInt(value("collected"));
    record.settledCount = jsonInt(value("settledCount"));
    record.customerType = jsonText(value("customerType"));
    record.placeholder = jsonFlag(value("placeholder")).value_or(false);
    record.receipts = KelvraReceiptRecord::list(value("receipts"));
    record.videos = KelvraVideoRecord::list(value("videos"));
    record.elapsedMonths = jsonInt(value("elapsedMonths"));
    record.cooperationStartAt = jsonDate(value("cooperationStartAt"));
    record.cooperationEndAt = jsonDate(value("cooperationEndAt"));
    record.durationEnded = jsonFlag(value("durationEnded"));
    record.durationRule = jsonText(value("durationRule")).value_or(QString());
    record.operationMode = jsonText(value("operationMode"));
    record.openTaskCount = jsonInt(value("openTaskCount"));
    record.nextTaskAt = jsonDate(value("nextTaskAt"));
    record.monthlyPublishedCount = jsonInt(value("monthlyPublishedCount"));
    record.publicationTarget = jsonInt(value("publicationTarget"));
    record.projectCategoryId = jsonText(value("projectCategoryId"));
    record.contractTypeId = jsonText(value("contractTypeId"));
    record.version = jsonInt(value("version")).value_or(0);
    record.publishedCount = jsonInt(value("publishedCount"));
    return record;
}

QList<KelvraProjectRecord> KelvraProjectRecord::list(const QJsonValue &json)
{
    QList<KelvraProjectRecord> records;
    if (const auto objects = jsonObjectArray(json)) {
        for (const QJsonObject &object : *objects) {
            if (auto record = fromJson(object))
                records.append(std::move(*record));
        }
    }
    return records;
}
