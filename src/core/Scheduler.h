#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

// Timers of the store, injected so tests can drive polls and midnight without waiting.
class Scheduler
{
public:
    using CallId = quint64;

    Scheduler() = default;
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;
    virtual ~Scheduler() = default;

    // Calls `callback` once after `milliseconds` on the main thread; answers an id for cancelCall.
    virtual CallId callAfter(qint64 milliseconds, std::function<void()> callback) = 0;
    virtual void cancelCall(CallId id) = 0;

    // Expires when this scheduler is destroyed. A sleep resumes from a posted event, possibly
    // after its scheduler is gone, and checks it before it cancels its call.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

    // Single-shot timers on the event loop, shared by the whole program.
    static Scheduler &system();

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>('\0');
};
