#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// The body of a ledger record save. A new record sends every field it has; an edit only what
// changed and its version. Amounts are integer cents, dates milliseconds since 1970.
struct FinanceTransactionRequest
{
    std::optional<QString> direction;
    std::optional<QString> projectId;
    std::optional<QString> taskId;
    std::optional<QString> note;
    std::optional<QString> category;
    std::optional<QString> counterparty;
    std::optional<QString> paymentMethod;
    std::optional<qint64> occurredOn;
    std::optional<bool> occurredOnExplicit;
    std::optional<bool> settled;
    // "cash" or "monthly"; the service must support allocation before it is sent.
    std::optional<QString> allocationMethod;
    std::optional<QString> allocationStartMonth;
    std::optional<QString> allocationEndMonth;
    std::optional<qint64> amountCents;
    std::optional<QString> requestId;
    std::optional<qint64> version;

    QJsonObject toJson() const;
};
