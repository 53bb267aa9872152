#pragma once

#include "CancelToken.h"

#include <memory>

// The owning side of a cancellation: hands out tokens and cancels them all at once.
class CancelSource
{
public:
    CancelSource();

    CancelToken token() const;
    void cancel();
    bool isCancelled() const;

private:
    std::shared_ptr<CancelState> m_state;
};
