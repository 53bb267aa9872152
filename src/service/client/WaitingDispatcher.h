#pragma once

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QList>

class QSocketNotifier;

// The event dispatcher of a thread that runs exchanges one after the other and waits for each
// itself, with no event loop: each processEvents sends the events posted to the thread, waits
// (when asked to) for the first of the sockets it watches or the timers it holds, at most
// waitSliceMilliseconds, and then activates what is ready and sends the timers that are due.
// Watching a socket or a timer costs no system call; another thread's post (a host lookup's
// answer) wakes the wait. The waiting side asks its own stop flag between the waits.
class WaitingDispatcher final : public QAbstractEventDispatcher
{
    Q_OBJECT

public:
    static constexpr int waitSliceMilliseconds = 50;

    WaitingDispatcher();
    ~WaitingDispatcher() override;

    // Installs a dispatcher on the calling thread, which must not have one yet, and answers it;
    // the thread owns it and deletes it when it ends.
    static WaitingDispatcher *installOnThisThread();

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                       QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;
    void interrupt() override;

private:
    struct Timer
    {
        int id;
        qint64 interval;
        Qt::TimerType type;
        QObject *object;
        QDeadlineTimer due;
    };

    // The milliseconds until the next timer is due (0 when one is), or -1 when none runs.
    int millisecondsToNextTimer() const;
    // Waits at most `milliseconds` for the watched sockets and activates those that are ready.
    bool activateReadySockets(int milliseconds);
    bool sendDueTimers();

    // Written by another thread's wakeUp, watched beside the sockets.
    int m_wake = -1;
    Qt::HANDLE m_owner;
    QList<QSocketNotifier *> m_notifiers;
    QList<Timer> m_timers;
};
