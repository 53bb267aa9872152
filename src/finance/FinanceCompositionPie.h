#pragma once

#include "FinanceDashboardRules.h"

#include <QAccessible>
#include <QPixmap>
#include <QWidget>

// The composition's pie: one sector per part in order, each in its palette colour, with a white
// line of one point between neighbours. Each sector reads as the part's title with its amount.
class FinanceCompositionPie : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceCompositionPie(QWidget *parent = nullptr);
    ~FinanceCompositionPie() override;

    void setSlices(const QList<FinanceCompositionSlice> &slices);
    const QList<FinanceCompositionSlice> &slices() const { return m_slices; }
    // Start and span of each sector in degrees, clockwise from twelve o'clock.
    QList<std::pair<double, double>> sectorAngles() const { return m_angles; }
    QPainterPath sectorPath(qsizetype index) const;

    // The accessible sector of a part, made on first use and dropped with the parts.
    QAccessibleInterface *sectorInterface(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void dropSectorInterfaces();

    QList<FinanceCompositionSlice> m_slices;
    QList<std::pair<double, double>> m_angles;
    mutable QList<QAccessible::Id> m_sectorIds;
    QPixmap m_picture;
};
