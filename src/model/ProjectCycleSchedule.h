#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

// The current billing cycle of a project judged at a reference date, in Shanghai days.
struct ProjectCycleSchedule
{
    qint64 quota = 0;
    qint64 durationDays = 30;
    QList<std::optional<QDateTime>> publishedDates; // counted videos, oldest first
    std::optional<QDateTime> referenceDate;

    QList<std::optional<QDateTime>> currentCycleDates() const;
    std::optional<QDateTime> currentCycleStart() const;
    // The last day of the cycle, as a start of day.
    std::optional<QDateTime> currentCycleEnd() const;
    qint64 elapsedDays() const;
    bool isQuotaUnreachable() const;
    // "未设置核销量", "已完成", "已超期", "时间不足" or "正常".
    QString healthWord() const;

private:
    bool isCycleComplete() const;
};
