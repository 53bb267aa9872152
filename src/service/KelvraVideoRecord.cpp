#include "KelvraVideoRecord.h"

#include "JsonReading.h"
#include "VideoTexts.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraVideoRecord> KelvraVideoRecord::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const auto id = jsonText(value("id"));
    if (!id)
        return std::nullopt;
    KelvraVideoRecord record;
    record.id = *id;
    record.publishedAt = jsonDate(value("publishedAt"));
    record.caption = jsonText(value("caption"));
    record.url = jsonText(value("url"));
    record.coverURL = jsonText(value("coverURL"));
    record.status = videoStatusText(jsonText(value("status")));
    record.gift = jsonGiftFlag(value("gift"));
    record.seq = jsonInt(value("seq"));
    record.project = jsonText(value("project"));
    record.projectId = jsonText(value("projectId"));
    record.selfOperated = jsonFlag(value("selfOperated")).value_or(false);
    return record;
}

QList<KelvraVideoRecord> KelvraVideoRecord::list(const QJsonValue &json)
{
    QList<KelvraVideoRecord> records;
    if (const auto objects = jsonObjectArray(json)) {
        for (const QJsonObject &object : *objects) {
            if (auto record = fromJson(object))
                records.append(std::move(*record));
        }
    }
    return records;
}
