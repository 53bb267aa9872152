/*
 * Copies a record's fields into a receipt and turns its optional date into text.
 */
#include "FinanceReceipt.h"

#include "DateTexts.h"
#include "KelvraReceiptRecord.h"

FinanceReceipt FinanceReceipt::fromRecord(const KelvraReceiptRecord &record)
{
    FinanceReceipt receipt;
    // Equality covers the id, so two conversions of the same record never compare equal.
    receipt.id = QUuid::createUuid();
    receipt.number = record.number;
    receipt.amount = record.amount;
    receipt.occurredOn = record.occurredOn
        ? DateTexts::formatShanghaiDate(*record.occurredOn, QStringLiteral("yyyy.MM.dd"))
        : QString();
    receipt.note = record.note;
    return receipt;
}
