#pragma once

#include <QAbstractButton>

// The add row under a list of subtasks: a filled plus circle and "添加", drawn faded while
// disabled.
class SubtaskAddButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SubtaskAddButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int symbolSide = 22;
    static constexpr int symbolGap = 12;
};
