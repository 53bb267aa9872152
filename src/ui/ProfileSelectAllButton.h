#pragma once

#include <QAbstractButton>

// The select-all button of the selection bar: a circle or a ticked circle and "全选".
class ProfileSelectAllButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ProfileSelectAllButton(QWidget *parent = nullptr);

    bool allSelected() const { return m_allSelected; }
    void setAllSelected(bool allSelected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_allSelected = false;
};
