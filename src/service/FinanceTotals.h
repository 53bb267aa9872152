#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct AppReceiptRecord;

// Sums of the finance ledger in cents: counted income and expense, open receivables and payables.
struct FinanceTotals
{
    qint64 income = 0;
    qint64 expense = 0;
    qint64 receivable = 0;
    qint64 payable = 0;
    bool amountsVisible = true; // false when any record's amount was withheld

    // Rows with a hidden amount add nothing. With reported amounts (record id -> cents) the
    // counted sums come only from that dictionary; open balances always from the rows' own
    // amounts. Sums are held at the 64-bit bounds.
    static FinanceTotals compute(const QList<AppReceiptRecord> &rows,
                                 const std::optional<QHash<QString, qint64>> &reportedAmounts
                                 = std::nullopt);

    bool operator==(const FinanceTotals &other) const = default;
};
