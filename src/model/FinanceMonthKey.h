#pragma once

#include "FinanceReportSelection.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct AppReceiptRecord;

// The "%04d-%02d" text of the Shanghai month holding the date.
QString financeMonthKey(const QDateTime &date);
// The first day of the month a key names; none unless the text is exactly such a key of a year
// from 1900 to 2199.
std::optional<QDateTime> parseFinanceMonthKey(const QString &text);
// The months a record is spread over, from the first day of its first month to the first day
// after its last; none for a derived record, another method, unreadable or reversed keys, or
// more than 120 months.
std::optional<FinanceInterval> financeAllocationInterval(const AppReceiptRecord &record);
// The start of the day of the earliest date the records (derived ones aside) and the
// organisation's creation carry; none without any.
std::optional<QDateTime> financeHistoryStart(const QList<AppReceiptRecord> &rows,
                                             const std::optional<QDateTime> &organizationCreatedAt);
