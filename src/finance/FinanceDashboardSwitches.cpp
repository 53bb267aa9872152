/*
 * Loads the five chart switches from the settings once, at construction, and afterwards serves
 * them from one struct in memory. A single helper maps a switch to its field, so loading, reading
 * and changing share the same mapping, while settingsKey gives the name each is stored under. A
 * change updates the field, signals, and then goes to the settings writer.
 */
#include "FinanceDashboardSwitches.h"

#include "SettingsWrites.h"

namespace {

bool &slot(FinanceChartSwitches &values, FinanceDashboardSwitches::Switch which)
{
    using Switch = FinanceDashboardSwitches::Switch;
    switch (which) {
    case Switch::IncomeBars:
        return values.incomeBars;
    case Switch::ExpenseBars:
        return values.expenseBars;
    case Switch::Profit:
        return values.profit;
    case Switch::IncomeTrend:
        return values.incomeTrend;
    case Switch::ExpenseTrend:
        break;
    }
    return values.expenseTrend;
}

constexpr FinanceDashboardSwitches::Switch allSwitches[]
    = {FinanceDashboardSwitches::Switch::IncomeBars, FinanceDashboardSwitches::Switch::ExpenseBars,
       FinanceDashboardSwitches::Switch::Profit, FinanceDashboardSwitches::Switch::IncomeTrend,
       FinanceDashboardSwitches::Switch::ExpenseTrend};

} // namespace

FinanceDashboardSwitches::FinanceDashboardSwitches(QObject *parent)
    : QObject(parent)
{
    for (const Switch which : allSwitches) {
        // The field still holds its struct default here and goes in as the fallback: with nothing
        // stored, expenseTrend starts off and the other four start on.
        bool &value = slot(m_values, which);
        value = SettingsWrites::value(QLatin1String(settingsKey(which)), value).toBool();
    }
}

bool FinanceDashboardSwitches::isOn(Switch which) const
{
    // The cast lets a const method share the mapping; the reference is only read, so the object
    // stays unchanged.
    return slot(const_cast<FinanceChartSwitches &>(m_values), which);
}

void FinanceDashboardSwitches::set(Switch which, bool on)
{
    bool &value = slot(m_values, which);
    // Setting the current value again neither signals nor writes.
    if (value == on)
        return;
    // Stored before the signal, so a slot that reads values() already sees the new state.
    value = on;
    emit changed();
    // Written beside the GUI thread, with the other changes waiting then.
    SettingsWrites::setValue(QLatin1String(settingsKey(which)), on);
}

const char *FinanceDashboardSwitches::settingsKey(Switch which)
{
    switch (which) {
    case Switch::IncomeBars:
        return "kelvra.financeProfitShowsIncome.v1";
    case Switch::ExpenseBars:
        return "kelvra.financeProfitShowsExpense.v1";
    case Switch::Profit:
        return "kelvra.financeProfitShowsProfit.v1";
    case Switch::IncomeTrend:
        return "kelvra.financeTrendShowsIncome.v1";
    case Switch::ExpenseTrend:
        break;
    }
    return "kelvra.financeTrendShowsExpense.v1";
}
