#pragma once

#include "FinanceReportSelection.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The report-period calendar's state and rules: the unit being picked, the displayed year and
// month, the draft picked so far and whether the next pick ends a range, which years, months
// and days may be chosen, and the picks. It changes the applied selection only through apply()
// and the all-dates pick; the host reads selection() afterwards.
class FinanceReportCalendarModel
{
public:
    struct Settings
    {
        std::optional<QDateTime> historyStart;
        QList<FinanceReportUnit> allowedUnits;
        bool allowsAll = true;
        bool allowsFuture = false;
    };

    FinanceReportCalendarModel(const FinanceReportSelection &selection, Settings settings,
                               QDateTime now);

    const FinanceReportSelection &selection() const { return m_selection; }
    const Settings &settings() const { return m_settings; }
    FinanceReportUnit unit() const { return m_unit; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    const std::optional<FinanceReportSelection> &draft() const { return m_draft; }
    bool pickingEnd() const { return m_pickingEnd; }

    QDateTime latestDate() const;
    QList<int> availableYears() const;
    QList<int> availableMonths(int year) const;
    bool isDayEnabled(int day) const;
    int daysInDisplayedMonth() const;
    // Empty cells before day 1, Monday first.
    int leadingBlanks() const;
    std::optional<QDateTime> shiftedMonth(int months) const;
    bool canStep(int direction) const;

    // The earliest day of the organisation's records moved (a load brought older ones): the
    // years, months and days that may be chosen follow it.
    void setHistoryStart(const std::optional<QDateTime> &start);
    void setUnit(FinanceReportUnit unit);
    void step(int direction);
    void jumpToYear(int year);
    void normalizeDisplayedMonth();
    // A cell's pick: a missing year or month stands for the displayed one. Unit all applies at
    // once and returns true, as apply() does when a draft exists.
    bool choose(FinanceReportUnit unit, std::optional<int> year, std::optional<int> month, int day);
    bool apply();

    // Whether a cell of a unit starting on (year, month, day) lies in the draft.
    bool isHighlighted(FinanceReportUnit unit, int year, int month, int day) const;
    bool allDatesHighlighted() const;

private:
    QDateTime lowerDayBound() const;

    FinanceReportSelection m_selection;
    Settings m_settings;
    QDateTime m_now;
    FinanceReportUnit m_unit;
    int m_year;
    int m_month;
    std::optional<FinanceReportSelection> m_draft;
    bool m_pickingEnd = false;
};
