#pragma once

#include <QPointer>

#include "FinanceDashboardRules.h"
#include "HoverCardSurface.h"

#include <optional>

class EmptyValueMark;
class FinanceCompositionPie;
class FinanceDashboardModel;
class QLabel;
class LazyTileGrid;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class MacSegmentedControl;

// The composition card: the header with its picker, then the pie over its legend, the
// "暂无收入"/"暂无支出" text, or "无" when amounts may not be shown.
class FinanceCompositionCard : public HoverCardSurface
{
    Q_OBJECT
public:
    explicit FinanceCompositionCard(FinanceDashboardModel *model, QWidget *parent = nullptr);

    MacSegmentedControl *picker() const { return m_picker; }
    FinanceCompositionPie *pie() const { return m_pie; }
    QScrollArea *legend() const { return m_legend; }
    EmptyValueMark *withheldMark() const { return m_withheld; }
    QLabel *emptyLabel() const { return m_empty; }
    // The page of the content stack that shows.
    QWidget *shownContent() const;

    void render();

private:
    class LegendRow;

    void renderLegend();

    QPointer<FinanceDashboardModel> m_model;
    MacSegmentedControl *m_picker;
    QStackedWidget *m_content;
    EmptyValueMark *m_withheld;
    QLabel *m_empty;
    QWidget *m_chart;
    FinanceCompositionPie *m_pie;
    QScrollArea *m_legend;
    LazyTileGrid *m_legendRows;
    std::optional<QList<FinanceCompositionSlice>> m_legendShown;
};
