/*
 * Reads one notice from JSON; only the id is required, and the other fields have fallbacks.
 */
#include "ScreenNotice.h"

#include "Clock.h"
#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<ScreenNotice> ScreenNotice::fromJson(const QJsonObject &json, const Clock &clock)
{
    const QString id = jsonTrimmedText(json.value(QLatin1String("id"))).value_or(QString());
    if (id.isEmpty())
        return std::nullopt;
    ScreenNotice notice;
    notice.id = id;
    notice.taskId = jsonTrimmedText(json.value(QLatin1String("taskId"))).value_or(QString());
    // A notice that names no task takes its own id, so taskId is not empty in a returned notice:
    // an "id" of "n1" alone gives "n1" for both.
    if (notice.taskId.isEmpty())
        notice.taskId = id;
    notice.project = jsonTrimmedText(json.value(QLatin1String("project"))).value_or(QString());
    notice.content = jsonTrimmedText(json.value(QLatin1String("content"))).value_or(QString());
    if (const auto at = jsonDate(json.value(QLatin1String("at"))))
        notice.at = *at;
    else
        notice.at = clock.now();
    return notice;
}
