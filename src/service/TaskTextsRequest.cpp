/*
 * Builds the JSON body of a text edit; a version of 0 or below is left out, not sent.
 */
#include "TaskTextsRequest.h"

#include "RequestFields.h"

#include <QJsonObject>

QJsonObject TaskTextsRequest::toJson() const
{
    QJsonObject body;
    if (expectedVersion > 0)
        body.insert(QLatin1String("expectedVersion"), expectedVersion);
    insertPresent(body, "content", content);
    insertPresent(body, "remark", remark);
    insertPresent(body, "caption", caption);
    return body;
}
