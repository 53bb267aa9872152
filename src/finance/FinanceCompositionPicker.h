/*
 * Holds which of two sides is chosen and signals a change made by mouse.
 */
#pragma once

#include <QWidget>

// The composition's two-way picker, "收入" or "支出", 112 points wide.
class FinanceCompositionPicker : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceCompositionPicker(QWidget *parent = nullptr);

    bool expense() const { return m_expense; }
    void setExpense(bool expense);

signals:
    // Sent after m_expense has changed, and not by setExpense().
    void picked(bool expense);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_expense = false;
};
