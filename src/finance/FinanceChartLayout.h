#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

struct FinanceChartSeries;

// Where everything of a monthly chart goes at one size: the plot area, the axes, the legend and
// the marks with their labels. Worked out once per change of the series or the size; painting
// only draws it.
struct FinanceChartLayout
{
    struct Bar
    {
        QString series; // "收入" or "支出"
        int month = 0;
        QRectF rect;
        QColor color;
    };
    struct Label
    {
        QString series; // "收入", "支出" or "利润"
        int month = 0;
        QString text;
        QRectF rect;
        QColor color;
        QFont font;
    };
    struct Line
    {
        QString series;
        QColor color;
        QPolygonF points;
    };
    struct Tick
    {
        double position = 0;
        QString text;
    };
    struct LegendEntry
    {
        QString series;
        QColor color;
    };

    QSizeF size;
    QRectF plot;
    double top = 1;
    double bottom = 0;
    QList<Tick> xTicks; // category centres
    QList<Tick> yTicks; // grid lines, in yuan
    QList<LegendEntry> legend;
    QList<Bar> bars;
    QList<Line> lines;
    QList<QPointF> points; // trend point marks
    QList<Label> labels;

    static FinanceChartLayout make(const FinanceChartSeries &series, const QSizeF &size);

    // The y position of a value in yuan.
    double yFor(double yuan) const;

    static QColor incomeColor();
    static QColor profitExpenseColor();
    static QColor trendExpenseColor();
    static QFont chartFont();
    static constexpr double pointDiameter = 4.8; // a symbol of 18 square points
    static constexpr double profitLabelSpacing = 6;
};
