/*
 * Builds the JSON body of the code request; its three keys are sent even when empty.
 */
#include "ProfileEmailCodeRequest.h"

#include <QJsonObject>

QJsonObject ProfileEmailCodeRequest::toJson() const
{
    return {{QStringLiteral("purpose"), purpose},
            {QStringLiteral("email"), email},
            {QStringLiteral("oldCode"), oldCode}};
}
