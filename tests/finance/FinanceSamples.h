#pragma once

#include "AppReceiptRecord.h"

#include <QDateTime>
#include <QTimeZone>

// An instant given as a wall-clock time in Shanghai, whatever the machine's zone.
inline QDateTime shanghaiAt(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

// A test run registered with TZ set must really run in that zone.
inline bool financeZoneFollowsEnvironment()
{
    const QByteArray tz = qgetenv("TZ");
    return tz.isEmpty() || QTimeZone::systemTimeZoneId() == tz;
}

// A visible record of `cents`, settled unless told otherwise.
inline AppReceiptRecord financeRecord(const QString &id, qint64 cents,
                                      std::optional<QDateTime> occurredOn,
                                      const QString &direction = QStringLiteral("income"),
                                      bool collected = true)
{
    AppReceiptRecord record;
    record.id = id;
    record.number = QStringLiteral("NO-") + id;
    record.amountCents = cents;
    record.amount = cents / 100;
    record.amountVisible = true;
    record.occurredOn = occurredOn;
    record.direction = direction;
    record.collected = collected;
    record.allocationMethod = QStringLiteral("cash");
    return record;
}

inline AppReceiptRecord allocatedRecord(const QString &id, qint64 cents, const QString &first,
                                        const QString &last,
                                        const QString &direction = QStringLiteral("expense"),
                                        bool collected = true)
{
    AppReceiptRecord record = financeRecord(id, cents, std::nullopt, direction, collected);
    record.allocationMethod = QStringLiteral("monthly");
    record.allocationStartMonth = first;
    record.allocationEndMonth = last;
    return record;
}
