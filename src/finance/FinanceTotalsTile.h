#pragma once

#include "FinanceDashboardRules.h"

#include <QAbstractButton>

// A totals tile of the dashboard: a card with the title and the value, clickable in every state.
class FinanceTotalsTile : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FinanceTotalsTile(QWidget *parent = nullptr);

    void setFace(const FinanceTileFace &face);
    const FinanceTileFace &face() const { return m_face; }
    QString valueText() const { return m_value; }
    QColor valueColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    FinanceTileFace m_face;
    QString m_value;
};
