#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QJsonObject;

// One income or expense record of the finance ledger, read by the tolerant rules.
struct AppReceiptRecord
{
    QString id;
    QString number;
    qint64 amount = 0; // whole yuan
    std::optional<QDateTime> occurredOn;
    QString note;
    std::optional<QString> project;
    std::optional<QString> projectId;
    bool collected = true; // "settled": received or paid
    std::optional<qint64> amountCents;
    bool amountVisible = false; // false when the service withholds the amount
    QString direction; // "income" or "expense"; anything else counts as income
    QString category;
    QString taskId;
    QString taskTitle;
    QString counterparty;
    QString paymentMethod;
    qint64 version = 0;
    bool derived = false; // an instalment the service planned from another record
    std::optional<QDateTime> plannedOn;
    QString allocationMethod; // "cash" or "monthly"
    QString allocationStartMonth; // "yyyy-MM"
    QString allocationEndMonth;

    // Never fails. A record with neither "id" nor "number" as a string gets an id derived from
    // its content, so the same record read twice keeps its id.
    static AppReceiptRecord fromJson(const QJsonObject &json);
    // The id given to a record without "id" and "number": a name-based UUID of its compact JSON.
    static QString derivedID(const QJsonObject &json);

    // "id:" + projectId, else "name:" + project, else "unassigned"; nothing trimmed.
    QString projectKey() const;
    // amountCents, else amount × 100 (held at the 64-bit bounds).
    qint64 centsAmount() const;
    bool isExpense() const { return direction == QLatin1String("expense"); }

    bool operator==(const AppReceiptRecord &other) const = default;
};
