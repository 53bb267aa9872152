/*
 * Remembers the wake-up, so woken() finishes at once when wake() came first.
 */
#include "SleepWaiter.h"

#include <QCoro/QCoroSignal>

void SleepWaiter::wake()
{
    if (m_awake)
        return;
    m_awake = true;
    emit awoke();
}

QCoro::Task<void> SleepWaiter::woken()
{
    if (!m_awake)
        co_await qCoro(this, &SleepWaiter::awoke);
}
