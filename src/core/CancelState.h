#pragma once

#include <QObject>

#include <atomic>

// Shared flag behind a CancelSource and its tokens; emits once when cancelled. The flag may be
// asked from a thread that waits on the network for its owner; it is set on the owner's thread.
class CancelState : public QObject
{
    Q_OBJECT
public:
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    void cancel();

signals:
    void cancelRequested();

private:
    std::atomic<bool> m_cancelled {false};
};
