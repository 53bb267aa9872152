/*
 * Adds up ledger rows into four sums, choosing the sum by direction and by whether the money was
 * collected or reported.
 */
#include "FinanceTotals.h"

#include "AppReceiptRecord.h"

#include <limits>

namespace {

void addHeld(qint64 &sum, qint64 value)
{
    // Two numbers overflow only when their signs agree, so the sign of value tells which bound was
    // passed.
    if (__builtin_add_overflow(sum, value, &sum))
        sum = value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

} // namespace

FinanceTotals FinanceTotals::compute(const QList<AppReceiptRecord> &rows,
                                     const std::optional<QHash<QString, qint64>> &reportedAmounts)
{
    FinanceTotals totals;
    for (const AppReceiptRecord &row : rows) {
        if (!row.amountVisible) {
            // One hidden row is enough to clear the flag, and nothing sets it again.
            totals.amountsVisible = false;
            continue;
        }
        const bool expense = row.isExpense();
        const qint64 cents = row.centsAmount();
        if (reportedAmounts) {
            const auto reported = reportedAmounts->constFind(row.id);
            if (reported != reportedAmounts->cend())
                addHeld(expense ? totals.expense : totals.income, *reported);
            // An open row can count twice: with 1000 cents and 300 reported, an uncollected income
            // row adds 300 to income and 1000 to receivable.
            if (!row.collected)
                addHeld(expense ? totals.payable : totals.receivable, cents);
        } else if (row.collected) {
            addHeld(expense ? totals.expense : totals.income, cents);
        } else {
            addHeld(expense ? totals.payable : totals.receivable, cents);
        }
    }
    return totals;
}
