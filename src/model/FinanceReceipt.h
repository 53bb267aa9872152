#pragma once

#include <QString>
#include <QUuid>

struct KelvraReceiptRecord;

// One collection of a project; amounts are whole yuan. The id is new at every conversion.
struct FinanceReceipt
{
    QUuid id;
    QString number;
    qint64 amount = 0;
    QString occurredOn; // "yyyy.MM.dd" in Shanghai
    QString note;

    static FinanceReceipt fromRecord(const KelvraReceiptRecord &record);

    bool operator==(const FinanceReceipt &other) const = default;
};
