#pragma once

#include <QWidget>

// The chrome of a subtask's lines: a faint ink fill in a rectangle with corners of radius 12
// and a hairline of ink along the same shape.
class TaskSubtaskLine : public QWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 12;

    explicit TaskSubtaskLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
