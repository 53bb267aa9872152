/*
 * Keeps one count of running work, raised and lowered by guards and watched objects and polled by
 * drain(). The count is a plain int without a lock, so all of them belong on one thread.
 */
#include "DetachedWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>

namespace {

int runningCount = 0;

} // namespace

DetachedWork::Guard::Guard()
{
    ++runningCount;
}

DetachedWork::Guard::~Guard()
{
    --runningCount;
}

void DetachedWork::countUntilDestroyed(QObject *object)
{
    ++runningCount;
    QObject::connect(object, &QObject::destroyed, [] { --runningCount; });
}

int DetachedWork::running()
{
    return runningCount;
}

bool DetachedWork::drain(int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (runningCount > 0 && !deadline.hasExpired()) {
        // Each pass handles events for at most about 20 ms, so the deadline is looked at again
        // soon.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside any event loop, objects left to deleteLater() go only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return runningCount == 0;
}
