#pragma once

#include <QAbstractButton>

// The report period button: the period's label and a chevron on a capsule; a press asks the
// host to show or hide the period calendar.
class FinanceReportDatePicker : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FinanceReportDatePicker(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
