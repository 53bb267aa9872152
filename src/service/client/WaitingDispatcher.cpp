#include "WaitingDispatcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimerEvent>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

short pollEvents(QSocketNotifier::Type type)
{
    switch (type) {
    case QSocketNotifier::Read:
        return POLLIN;
    case QSocketNotifier::Write:
        return POLLOUT;
    case QSocketNotifier::Exception:
        return POLLPRI;
    }
    return 0;
}

// Whether what poll answered activates a notifier of `type`, as Qt's own dispatchers read it.
bool activates(QSocketNotifier::Type type, short revents)
{
    switch (type) {
    case QSocketNotifier::Read:
        return revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL);
    case QSocketNotifier::Write:
        return revents & (POLLOUT | POLLERR | POLLNVAL);
    case QSocketNotifier::Exception:
        return revents & POLLPRI;
    }
    return false;
}

} // namespace

WaitingDispatcher::WaitingDispatcher()
    : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_owner(QThread::currentThreadId())
{ }

WaitingDispatcher::~WaitingDispatcher()
{
    if (m_wake >= 0)
        ::close(m_wake);
}

WaitingDispatcher *WaitingDispatcher::installOnThisThread()
{
    auto *dispatcher = new WaitingDispatcher;
    QThread::currentThread()->setEventDispatcher(dispatcher);
    return dispatcher;
}

bool WaitingDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    emit awake();
    QCoreApplication::sendPostedEvents();
    int wait = 0;
    if (flags.testFlag(QEventLoop::WaitForMoreEvents)) {
        wait = waitSliceMilliseconds;
        if (const int nextTimer = millisecondsToNextTimer(); nextTimer >= 0)
            wait = std::min(wait, nextTimer);
    }
    emit aboutToBlock();
    bool sent = activateReadySockets(wait);
    emit awake();
    sent = sendDueTimers() || sent;
    return sent;
}

bool WaitingDispatcher::activateReadySockets(int milliseconds)
{
    QVarLengthArray<pollfd, 4> watched;
    QVarLengthArray<QPointer<QSocketNotifier>, 4> notifiers;
    for (QSocketNotifier *notifier : std::as_const(m_notifiers)) {
        watched.append({int(notifier->socket()), pollEvents(notifier->type()), 0});
        notifiers.append(notifier);
    }
    watched.append({m_wake, POLLIN, 0});
    int ready = 0;
    do {
        ready = ::poll(watched.data(), nfds_t(watched.size()), milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return false;
    if (watched.last().revents & POLLIN) {
        eventfd_t count = 0;
        (void)::eventfd_read(m_wake, &count);
        // What was posted goes before the sockets' news.
        QCoreApplication::sendPostedEvents();
    }
    bool sent = false;
    for (qsizetype i = 0; i < notifiers.size(); ++i) {
        QSocketNotifier *notifier = notifiers.at(i);
        // One that an earlier activation let go of, or turned off, is left alone.
        if (!notifier || !m_notifiers.contains(notifier)
            || !activates(notifier->type(), watched.at(i).revents))
            continue;
        QEvent event(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &event);
        sent = true;
    }
    return sent;
}

bool WaitingDispatcher::sendDueTimers()
{
    QVarLengthArray<int, 8> due;
    for (const Timer &timer : std::as_const(m_timers)) {
        if (timer.due.hasExpired())
            due.append(timer.id);
    }
    for (const int id : std::as_const(due)) {
        // A timer that one sent before stopped is not sent.
        const auto timer = std::find_if(m_timers.begin(), m_timers.end(),
                                        [id](const Timer &each) { return each.id == id; });
        if (timer == m_timers.end())
            continue;
        timer->due = QDeadlineTimer(timer->interval, timer->type);
        QObject *object = timer->object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
    }
    return !due.isEmpty();
}

int WaitingDispatcher::millisecondsToNextTimer() const
{
    qint64 next = -1;
    for (const Timer &timer : m_timers) {
        const qint64 remaining = timer.due.remainingTime();
        if (next < 0 || remaining < next)
            next = remaining;
    }
    return int(std::min<qint64>(next, std::numeric_limits<int>::max()));
}

void WaitingDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    if (!m_notifiers.contains(notifier))
        m_notifiers.append(notifier);
}

void WaitingDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    m_notifiers.removeOne(notifier);
}

void WaitingDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                      QObject *object)
{
    m_timers.append({timerId, interval, timerType, object, QDeadlineTimer(interval, timerType)});
}

bool WaitingDispatcher::unregisterTimer(int timerId)
{
    return m_timers.removeIf([timerId](const Timer &timer) { return timer.id == timerId; }) > 0;
}

bool WaitingDispatcher::unregisterTimers(QObject *object)
{
    return m_timers.removeIf([object](const Timer &timer) { return timer.object == object; }) > 0;
}

QList<QAbstractEventDispatcher::TimerInfo> WaitingDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> timers;
    for (const Timer &timer : m_timers) {
        if (timer.object == object)
            timers.append(TimerInfo(timer.id, int(timer.interval), timer.type));
    }
    return timers;
}

int WaitingDispatcher::remainingTime(int timerId)
{
    for (const Timer &timer : std::as_const(m_timers)) {
        if (timer.id == timerId)
            return int(timer.due.remainingTime());
    }
    return -1;
}

void WaitingDispatcher::wakeUp()
{
    // A post of the thread's own is sent before it waits again.
    if (QThread::currentThreadId() != m_owner && m_wake >= 0)
        (void)::eventfd_write(m_wake, 1);
}

void WaitingDispatcher::interrupt()
{
    wakeUp();
}
