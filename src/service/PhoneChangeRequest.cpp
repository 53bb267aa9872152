/*
 * Builds the JSON body of a phone change; all four keys are sent, even for empty texts.
 */
#include "PhoneChangeRequest.h"

#include <QJsonObject>

QJsonObject PhoneChangeRequest::toJson() const
{
    return {{QStringLiteral("oldPhone"), oldPhone},
            {QStringLiteral("oldCode"), oldCode},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("code"), code}};
}
