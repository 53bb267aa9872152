#pragma once

#include "FinanceDashboardRules.h"

#include <QObject>

// The five chart switches, one set for the whole application in the settings. A switch is
// written beside the GUI thread once it changes (SettingsWrites; at the latest on quitting).
class FinanceDashboardSwitches : public QObject
{
    Q_OBJECT
public:
    enum class Switch { IncomeBars, ExpenseBars, Profit, IncomeTrend, ExpenseTrend };

    explicit FinanceDashboardSwitches(QObject *parent = nullptr);

    const FinanceChartSwitches &values() const { return m_values; }
    bool isOn(Switch which) const;
    void set(Switch which, bool on);

    static const char *settingsKey(Switch which);

signals:
    void changed();

private:
    FinanceChartSwitches m_values;
};
