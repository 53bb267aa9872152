#pragma once

#include <QtGlobal>

#include <functional>

// Timers of the store, injected so tests can drive polls and midnight without waiting.
class Scheduler
{
public:
    using CallId = quint64;

    virtual ~Scheduler() = default;

    // Calls `callback` once after `milliseconds` on the main thread; answers an id for cancelCall.
    virtual CallId callAfter(qint64 milliseconds, std::function<void()> callback) = 0;
    virtual void cancelCall(CallId id) = 0;

    // Single-shot timers on the event loop, shared by the whole program.
    static Scheduler &system();
};
