#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

// One wake-up of a sleep: by its timer or by a cancellation, whichever comes first.
class SleepWaiter : public QObject
{
    Q_OBJECT
public:
    void wake();
    QCoro::Task<void> woken();

signals:
    void awoke();

private:
    bool m_awake = false;
};
