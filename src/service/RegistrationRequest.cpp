/*
 * Builds the JSON body of a registration; all seven keys are sent, with empty texts for fields
 * left blank.
 */
#include "RegistrationRequest.h"

#include <QJsonObject>

QJsonObject RegistrationRequest::toJson() const
{
    return {{QStringLiteral("email"), email},        {QStringLiteral("code"), code},
            {QStringLiteral("password"), password},  {QStringLiteral("name"), name},
            {QStringLiteral("username"), username},  {QStringLiteral("phone"), phone},
            {QStringLiteral("phoneCode"), phoneCode}};
}
