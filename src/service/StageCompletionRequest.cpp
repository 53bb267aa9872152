/*
 * Builds the JSON body of a stage completion: the keys common to both stages go in first, then a
 * topic returns early and a script adds its own.
 */
#include "StageCompletionRequest.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonArray milliseconds(const QList<QDateTime> &dates)
{
    QJsonArray array;
    for (const QDateTime &date : dates)
        array.append(date.toMSecsSinceEpoch());
    return array;
}

} // namespace

QJsonObject StageCompletionRequest::toJson() const
{
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("handoff"), handoff}};
    // A handoff has no deadline keys at all, rather than null ones.
    if (!handoff) {
        body.insert(QLatin1String("dueAt"), dueAt.toMSecsSinceEpoch());
        body.insert(QLatin1String("dueAts"), milliseconds(dueAts));
    }
    if (stage == Stage::Topic) {
        // A topic sends its titles always and its people whenever there are some.
        body.insert(QLatin1String("titles"), QJsonArray::fromStringList(titles));
        if (!assigneeIds.isEmpty())
            body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
        return body;
    }
    body.insert(QLatin1String("scriptUrl"), scriptUrl);
    // Unlike for a topic, this list is sent even when empty.
    if (!handoff)
        body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
    // Empty titles are left out here, while a topic sends them as an empty array.
    if (!titles.isEmpty())
        body.insert(QLatin1String("titles"), QJsonArray::fromStringList(titles));
    return body;
}
