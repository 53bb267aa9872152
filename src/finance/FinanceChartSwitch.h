#pragma once

#include <QAbstractButton>

// A small labelled switch of a chart card's header: the label shown as given, then the track.
class FinanceChartSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    FinanceChartSwitch(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
