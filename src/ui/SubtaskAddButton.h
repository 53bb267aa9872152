#pragma once

#include <QAbstractButton>

// The add row of the subtask card: a filled plus circle and "添加", drawn faded while disabled.
class TaskAddSubtaskButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TaskAddSubtaskButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
