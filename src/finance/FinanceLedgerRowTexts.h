#pragma once

#include "AppReceiptRecord.h"

#include <QLocale>
#include <QString>

class Clock;

// The texts of one ledger row: its date, amount, detail, and what a screen reader says of it.
struct FinanceLedgerRowTexts
{
    QString date; // "yyyy.MM.dd", or "—" without a date
    QString status;
    QString project; // the capsule's title, "无" when empty
    QString detail;
    QString amount;
    QString accessibleLabel;

    // `shownCents` is the period's share in the allocated view, else the record's own amount;
    // `amountShown` is the member's right together with the record's own visibility.
    static FinanceLedgerRowTexts of(const AppReceiptRecord &record, const QString &projectTitle,
                                    qint64 shownCents, bool amountShown, bool allocatedView,
                                    const QLocale &locale, const Clock &clock);
    // The detail part of the spoken row: the date and note run together.
    static QString spokenDetail(const QString &date, const QString &note,
                                const AppReceiptRecord &record);
};
