/*
 * Lets a scheduler call and the token's cancel signal wake the same waiter, then removes both
 * registrations.
 */
#include "CancellableSleep.h"

#include "CancelState.h"
#include "Scheduler.h"
#include "SleepWaiter.h"

#include <QCoro/QCoroSignal>

#include <memory>

QCoro::Task<void> cancellableSleep(Scheduler &scheduler, qint64 milliseconds, CancelToken token)
{
    if (token.isCancelled())
        co_return;
    // Taken before the wait, because the reference cannot tell afterwards whether the scheduler
    // still exists.
    const std::weak_ptr<const void> schedulerAlive = scheduler.lifetime();
    auto waiter = std::make_shared<SleepWaiter>();
    // Held weakly, so a call that fires after the coroutine has ended finds no waiter and does
    // nothing.
    std::weak_ptr<SleepWaiter> weak = waiter;
    const Scheduler::CallId call = scheduler.callAfter(milliseconds, [weak] {
        if (auto alive = weak.lock())
            alive->wake();
    });
    QMetaObject::Connection cancelled;
    if (CancelState *notifier = token.notifier()) {
        cancelled = QObject::connect(notifier, &CancelState::cancelRequested, waiter.get(),
                                     &SleepWaiter::wake);
    }
    co_await waiter->woken();
    QObject::disconnect(cancelled);
    // The wake-up is delivered through the event loop; the scheduler may be gone by then.
    if (!schedulerAlive.expired())
        scheduler.cancelCall(call);
}
