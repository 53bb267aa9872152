/*
 * Builds the JSON body of a project write from whichever fields are set. insertPresent tests
 * presence and not content, so a quotaCount of 0 is sent as 0 while an unset one leaves no key,
 * and a request with nothing set gives an empty object.
 */
#include "ProjectRequest.h"

#include "RequestFields.h"

#include <QJsonObject>

QJsonObject ProjectRequest::toJson() const
{
    QJsonObject body;
    insertPresent(body, "name", name);
    insertPresent(body, "status", status);
    insertPresent(body, "producerId", producerId);
    insertPresent(body, "operationMode", operationMode);
    insertPresent(body, "publicationTarget", publicationTarget);
    insertPresent(body, "projectCategoryId", projectCategoryId);
    insertPresent(body, "level", level);
    insertPresent(body, "contractTypeId", contractTypeId);
    insertPresent(body, "billingType", billingType);
    insertPresent(body, "quotaCount", quotaCount);
    insertPresent(body, "cycleAmount", cycleAmount);
    insertPresent(body, "signedOn", signedOn);
    insertPresent(body, "customerId", customerId);
    insertPresent(body, "expectedVersion", expectedVersion);
    return body;
}
