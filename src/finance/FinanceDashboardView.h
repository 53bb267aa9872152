#pragma once

#include <QPointer>

#include "FinanceDashboardRules.h"

#include <QScrollArea>

class FinanceChartArea;
class FinanceCompositionCard;
class FinanceDashboardModel;
class FinanceTotalsTile;
class MacSwitch;
class QHBoxLayout;

// The "看板" section: the five totals tiles, the trend card, and the profit card beside the
// composition card, in a vertical scroll view. Builds itself from its model and follows its
// signals; the tiles' clicks and the switches go back to the model.
class FinanceDashboardView : public QScrollArea
{
    Q_OBJECT
public:
    explicit FinanceDashboardView(FinanceDashboardModel *model, QWidget *parent = nullptr);

    FinanceDashboardModel *model() const { return m_model; }
    FinanceTotalsTile *tile(FinanceTile tile) const { return m_tiles[int(tile)]; }
    FinanceChartArea *trendArea() const { return m_trendArea; }
    FinanceChartArea *profitArea() const { return m_profitArea; }
    FinanceCompositionCard *compositionCard() const { return m_composition; }

private:
    QWidget *chartCard(const char *title, bool profit, FinanceChartArea *&area, QWidget *parent);
    void renderTiles();
    void renderCharts();

    QPointer<FinanceDashboardModel> m_model;
    FinanceTotalsTile *m_tiles[5] = {};
    FinanceChartArea *m_trendArea = nullptr;
    FinanceChartArea *m_profitArea = nullptr;
    QList<std::pair<MacSwitch *, int>> m_switches;
    FinanceCompositionCard *m_composition = nullptr;
};
