/*
 * Tokens share ownership of the state made here, so they stay usable after the source is
 * destroyed.
 */
#include "CancelSource.h"

#include "CancelState.h"

CancelSource::CancelSource()
    : m_state(std::make_shared<CancelState>())
{ }

CancelToken CancelSource::token() const
{
    return CancelToken(m_state);
}

void CancelSource::cancel()
{
    m_state->cancel();
}

bool CancelSource::isCancelled() const
{
    return m_state->isCancelled();
}
