/*
 * Picks fixed top-level keys out of a PATCH answer, each looked up on its own, so a missing one
 * does not stop the rest.
 */
#include "TaskPatchReply.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

TaskPatchReply TaskPatchReply::fromJson(const QJsonObject &json)
{
    TaskPatchReply reply;
    reply.dueAt = jsonUncheckedDate(json.value(QLatin1String("dueAt")));
    reply.title = jsonText(json.value(QLatin1String("title")));
    // Not an optional, unlike the other fields: the list has no separate state for a missing key.
    reply.assignees = KelvraPerson::list(json.value(QLatin1String("assignees")));
    reply.scriptUrl = jsonText(json.value(QLatin1String("scriptUrl")));
    reply.coverURL = jsonText(json.value(QLatin1String("coverURL")));
    reply.caption = jsonText(json.value(QLatin1String("caption")));
    const QJsonValue circled = json.value(QLatin1String("stationCircled"));
    // toBool() turns a missing or non-boolean value into false; without this test {} would read as
    // an explicit false.
    if (circled.isBool())
        reply.stationCircled = circled.toBool();
    reply.reviewStatus = jsonText(json.value(QLatin1String("reviewStatus")));
    reply.version = jsonInt(json.value(QLatin1String("version")));
    return reply;
}
