/*
 * Raises the flag once: `exchange` returns the old value, so a repeated cancel emits nothing.
 */
#include "CancelState.h"

void CancelState::cancel()
{
    if (m_cancelled.exchange(true, std::memory_order_acq_rel))
        return;
    emit cancelRequested();
}
