/*
 * Builds the ledger body by passing each optional field to insertPresent under the key of its own
 * name, so an edit can carry just the changed fields.
 */
#include "FinanceTransactionRequest.h"

#include "RequestFields.h"

#include <QJsonObject>

QJsonObject FinanceTransactionRequest::toJson() const
{
    QJsonObject body;
    insertPresent(body, "direction", direction);
    insertPresent(body, "projectId", projectId);
    insertPresent(body, "taskId", taskId);
    insertPresent(body, "note", note);
    insertPresent(body, "category", category);
    insertPresent(body, "counterparty", counterparty);
    insertPresent(body, "paymentMethod", paymentMethod);
    insertPresent(body, "occurredOn", occurredOn);
    insertPresent(body, "occurredOnExplicit", occurredOnExplicit);
    insertPresent(body, "settled", settled);
    // Nothing here checks one field against another: the caller must leave the allocation fields
    // unset while the service does not support them.
    insertPresent(body, "allocationMethod", allocationMethod);
    insertPresent(body, "allocationStartMonth", allocationStartMonth);
    insertPresent(body, "allocationEndMonth", allocationEndMonth);
    insertPresent(body, "amountCents", amountCents);
    insertPresent(body, "requestId", requestId);
    insertPresent(body, "version", version);
    return body;
}
