/*
 * Builds the JSON body for creating tasks: the fixed keys are written whatever they hold, so an
 * empty remark or title list still appears.
 */
#include "TaskCreationRequest.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// An unset text and an empty one give the same body, with no key for either.
void insertFilled(QJsonObject &body, const char *key, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        body.insert(QLatin1String(key), *text);
}

} // namespace

QJsonObject TaskCreationRequest::toJson() const
{
    QJsonObject body {{QLatin1String("kind"), kind},
                      {QLatin1String("projectId"), projectId},
                      {QLatin1String("assigneeId"), assigneeId},
                      {QLatin1String("dueAt"), dueAt.toMSecsSinceEpoch()},
                      {QLatin1String("titles"), QJsonArray::fromStringList(titles)},
                      {QLatin1String("remark"), remark}};
    insertFilled(body, "scriptUrl", scriptUrl);
    insertFilled(body, "publishUrl", publishUrl);
    insertFilled(body, "parentId", parentId);
    return body;
}
