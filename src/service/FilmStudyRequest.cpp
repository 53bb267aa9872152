/*
 * Builds the save body: four texts that are always sent, even when empty, and a version that
 * depends on the record.
 */
#include "FilmStudyRequest.h"

#include "RequestFields.h"

#include <QJsonObject>

QJsonObject FilmStudyRequest::toJson() const
{
    QJsonObject body {{QLatin1String("requestId"), requestId},
                      {QLatin1String("videoUrl"), videoUrl},
                      {QLatin1String("coreTheme"), coreTheme},
                      {QLatin1String("explanation"), explanation}};
    insertPresent(body, "version", version);
    return body;
}
