#pragma once

#include "AppReceiptRecord.h"
#include "FinanceReportSelection.h"
#include "FinanceTotals.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One month of the charts: income and expense in cents.
struct FinanceMonthPoint
{
    QDateTime month; // its first day
    qint64 income = 0;
    qint64 expense = 0;

    QString chartLabel() const;
    bool operator==(const FinanceMonthPoint &other) const = default;
};

// The figures of a report period on a basis, built from the loaded records.
struct FinanceDashboardData
{
    QDateTime month; // first day of the current month
    FinanceInterval range;
    QList<FinanceMonthPoint> months;
    FinanceTotals totals;
    QList<AppReceiptRecord> selectedRows;
    // What each selected record contributes to the period, in cents.
    QHash<QString, qint64> reportedAmounts;
    FinanceTotals pendingTotals;
    bool amountsVisible = false;
    int undatedCount = 0;
    std::optional<QDateTime> historyStart;

    static FinanceDashboardData build(const QList<AppReceiptRecord> &rows,
                                      const FinanceInterval &interval,
                                      const std::optional<QDateTime> &organizationCreatedAt,
                                      const QDateTime &now, FinanceBasis basis);
    // The same with the history start already worked out from these rows.
    static FinanceDashboardData buildFromHistory(const QList<AppReceiptRecord> &rows,
                                                 const FinanceInterval &interval,
                                                 const std::optional<QDateTime> &historyStart,
                                                 const QDateTime &now, FinanceBasis basis);

    // The (first day of a month, cents) pairs a record contributes to the range; empty for none.
    // A monthly allocation is split over its months and each share over the month's days, on
    // the absolute cents with the sign put back.
    static QList<std::pair<QDateTime, qint64>>
    periodAmounts(const AppReceiptRecord &record, FinanceBasis basis, const FinanceInterval &range);
};
