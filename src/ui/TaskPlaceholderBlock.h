#pragma once

#include <QWidget>

// A grey rounded block that stands in for a card while the first task sync runs.
class TaskPlaceholderBlock : public QWidget
{
    Q_OBJECT
public:
    TaskPlaceholderBlock(int height, double opacity, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_opacity;
};
