#include "KelvraTaskRecord.h"

#include "JsonReading.h"
#include "TaskRecordTexts.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraTaskRecord> KelvraTaskRecord::fromJson(const QJsonObject &json)
{
    const auto value = [&json](const char *key) { return json.value(QLatin1String(key)); };
    const auto id = jsonText(value("id"));
    if (!id)
        return std::nullopt;

    KelvraTaskRecord record;
    record.id = *id;
    record.title = jsonTitleText(value("title"));
    record.kind = jsonText(value("kind"));
    record.completed = jsonFlag(value("completed"));
    record.dueAt = jsonUncheckedDate(value("dueAt"));
    record.scriptUrl = jsonText(value("scriptUrl"));
    record.publishUrl = jsonText(value("publishUrl"));
    record.coverURL = jsonText(value("coverURL"));
    record.caption = jsonText(value("caption"));
    record.project = jsonText(value("project"));
    record.overdue = jsonFlag(value("overdue"));
    record.elapsedDays = jsonInt(value("elapsedDays"));
    record.assignees = KelvraPerson::list(value("assignees"));
    record.createdAt = jsonDate(value("createdAt"));
    record.completedAt = jsonDate(value("completedAt"));
    record.terminatedAt = jsonDate(value("terminatedAt"));
    record.parentIds = jsonIDList(value("parentIds"));
    record.projectIds = jsonIDList(value("projectIds"));
    record.reviewStatus = jsonText(value("reviewStatus"));
    record.terminated = jsonFlag(value("terminated"));
    record.terminatedReason = jsonText(value("terminatedReason"));
    record.stationCircled = jsonFlag(value("stationCircled"));
    record.dispatchHold = jsonFlag(value("dispatchHold")).value_or(false);
    record.dispatchNext = jsonText(value("dispatchNext"));
    record.dispatchedAt = jsonUncheckedDate(value("dispatchedAt"));
    const QList<KelvraPerson> taskAssignees = KelvraPerson::list(value("taskAssignee"));
    if (!taskAssignees.isEmpty())
        record.taskAssignee = taskAssignees.first();
    record.cardDueAt = jsonDate(value("cardDueAt"));
    record.remark = jsonTrimmedText(value("remark"));
    record.version = jsonInt(value("version")).value_or(0);

    if (const auto feedback = jsonObjectArray(value("reviewFeedback"))) {
        for (const QJsonObject &entry : *feedback)
            record.reviewFeedback.append(reviewReturnText(entry));
        if (!feedback->isEmpty()) {
            const QJsonObject &last = feedback->last();
            record.lastReviewReturnedAt = jsonDate(last.value(QLatin1String("at")));
            record.lastReviewReturnedByID = jsonText(last.value(QLatin1String("reviewerId")));
        }
    }
    return record;
}

QList<KelvraTaskRecord> KelvraTaskRecord::list(const QJsonValue &json)
{
    QList<KelvraTaskRecord> records;
    if (const auto objects = jsonObjectArray(json)) {
        for (const QJsonObject &object : *objects) {
            if (auto record = fromJson(object))
                records.append(std::move(*record));
        }
    }
    return records;
}
