#pragma once

#include <memory>

class CancelState;

// The waiting side of a cancellation: work checks it after every await and
// aborts its network replies when it fires. A default token never cancels.
class CancelToken
{
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<CancelState> state);

    bool isCancelled() const;
    // Emits cancelRequested(); null for a token that can never be cancelled.
    CancelState *notifier() const { return m_state.get(); }
    // Throws TaskCancelled when cancelled.
    void throwIfCancelled() const;

private:
    std::shared_ptr<CancelState> m_state;
};
