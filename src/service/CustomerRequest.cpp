/*
 * Builds the customer body from the two required texts and whichever optional fields are set.
 */
#include "CustomerRequest.h"

#include "RequestFields.h"

#include <QJsonArray>
#include <QJsonObject>

QJsonObject CustomerRequest::toJson() const
{
    QJsonObject body {{QLatin1String("name"), name}, {QLatin1String("kind"), kind}};
    insertPresent(body, "phone", phone);
    // An engaged but empty list is still sent, as [], unlike an unset one.
    if (projectIds)
        body.insert(QLatin1String("projectIds"), QJsonArray::fromStringList(*projectIds));
    return body;
}
