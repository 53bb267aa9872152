/*
 * Builds the JSON body of a profile change from the fields that are set.
 */
#include "ProfileUpdate.h"

#include <QJsonObject>

QJsonObject ProfileUpdate::toJson() const
{
    QJsonObject body;
    if (nickname)
        body.insert(QStringLiteral("personName"), *nickname);
    if (avatar && avatar->startsWith(QLatin1String("data:image/")))
        body.insert(QStringLiteral("avatarUrl"), *avatar);
    return body;
}

// Asks toJson, so a change with only a remote avatar address counts as empty.
bool ProfileUpdate::isEmpty() const
{
    return toJson().isEmpty();
}
