#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paint events the widgets it watches receive.
class PaintCounter : public QObject
{
public:
    PaintCounter() = default;
    explicit PaintCounter(QWidget *widget) { watch(widget); }

    void watch(QWidget *widget) { widget->installEventFilter(this); }
    // `widget` and every widget inside it as they are now.
    void watchTree(QWidget *widget)
    {
        watch(widget);
        for (QWidget *child : widget->findChildren<QWidget *>())
            watch(child);
    }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};
