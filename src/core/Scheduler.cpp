/*
 * Runs each delayed callback from a single-shot QTimer of its own, kept in a table by id until it
 * fires or is cancelled.
 */
#include "Scheduler.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace {

class TimerScheduler final : public Scheduler
{
public:
    CallId callAfter(qint64 milliseconds, std::function<void()> callback) override
    {
        const CallId id = ++m_lastId;
        auto *timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // A negative delay becomes 0, and one past QTimer's int range is cut to 2147483647 ms,
        // about 24.8 days.
        const qint64 clamped = std::clamp<qint64>(milliseconds, 0, std::numeric_limits<int>::max());
        QObject::connect(timer, &QTimer::timeout, timer, [this, id, timer, callback] {
            // The entry goes before the callback runs, so cancelling this id from inside it finds
            // nothing.
            m_timers.remove(id);
            timer->deleteLater();
            callback();
        });
        m_timers.insert(id, timer);
        timer->start(int(clamped));
        return id;
    }

    void cancelCall(CallId id) override
    {
        QTimer *timer = m_timers.take(id);
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    CallId m_lastId = 0;
    QHash<CallId, QPointer<QTimer>> m_timers;
};

} // namespace

Scheduler &Scheduler::system()
{
    static TimerScheduler scheduler;
    return scheduler;
}
