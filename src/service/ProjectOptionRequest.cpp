/*
 * Builds the JSON body of one catalogue change; kind and revision are always in it.
 */
#include "ProjectOptionRequest.h"

#include "RequestFields.h"

#include <QJsonObject>

QJsonObject ProjectOptionRequest::toJson() const
{
    QJsonObject body {{QLatin1String("kind"), kind}, {QLatin1String("revision"), revision}};
    insertPresent(body, "id", id);
    insertPresent(body, "name", name);
    // Presence is tested, not the value, so false is sent.
    insertPresent(body, "enabled", enabled);
    return body;
}
