#include "FinanceDashboardSwitches.h"

#include <QCoreApplication>
#include <QHash>
#include <QTimer>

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

// Values set but not yet handed to the settings writes: those of one pass of the event loop go
// together, once it comes round, and are written beside the GUI thread.
QHash<QString, bool> &pendingValues()
{
    static QHash<QString, bool> values;
    return values;
}

void writePendingValues()
{
    QHash<QString, bool> &pending = pendingValues();
    if (pending.isEmpty())
        return;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        SettingsWrites::setValue(it.key(), it.value());
    pending.clear();
}

void storeValue(const QString &key, bool on)
{
    QHash<QString, bool> &pending = pendingValues();
    const bool scheduled = !pending.isEmpty();
    pending.insert(key, on);
    if (scheduled)
        return;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        static const bool writesOnQuit = [app] {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                writePendingValues();
                // Landed before the program ends: the workers are not waited for.
                SettingsWrites::flush();
            });
            return true;
        }();
        Q_UNUSED(writesOnQuit);
        QTimer::singleShot(0, app, &writePendingValues);
    } else {
        writePendingValues();
    }
}

} // namespace

FinanceDashboardSwitches::FinanceDashboardSwitches(QObject *parent)
    : QObject(parent)
{
    for (const Switch which : allSwitches) {
        bool &value = slot(m_values, which);
        const QString key = QLatin1String(settingsKey(which));
        const auto pending = pendingValues().constFind(key);
        value = pending != pendingValues().cend() ? *pending
                                                  : SettingsWrites::value(key, value).toBool();
    }
}

bool FinanceDashboardSwitches::isOn(Switch which) const
{
    return slot(const_cast<FinanceChartSwitches &>(m_values), which);
}

void FinanceDashboardSwitches::set(Switch which, bool on)
{
    bool &value = slot(m_values, which);
    if (value == on)
        return;
    value = on;
    emit changed();
    storeValue(QLatin1String(settingsKey(which)), on);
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
