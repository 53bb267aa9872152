/*
 * Writes all four fields under their own keys; an empty one is still sent.
 */
#include "EmailChangeRequest.h"

#include <QJsonObject>

QJsonObject EmailChangeRequest::toJson() const
{
    return {{QStringLiteral("email"), email},
            {QStringLiteral("code"), code},
            {QStringLiteral("oldEmail"), oldEmail},
            {QStringLiteral("oldCode"), oldCode}};
}
