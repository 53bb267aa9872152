/*
 * Asks the shared state whether to stop; a default token has none and so never throws.
 */
#include "CancelToken.h"

#include "CancelState.h"
#include "TaskCancelled.h"

CancelToken::CancelToken(std::shared_ptr<CancelState> state)
    : m_state(std::move(state))
{ }

bool CancelToken::isCancelled() const
{
    return m_state && m_state->isCancelled();
}

void CancelToken::throwIfCancelled() const
{
    if (isCancelled())
        throw TaskCancelled();
}
