#pragma once

#include <QAbstractButton>

// The switch of the staff form's "可登录" row: a checkable track with its knob.
class StaffAllowedSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit StaffAllowedSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
