#pragma once

class Clock;
class SessionStore;
class TaskDetailModel;

// What the overlay's flows share: the store, the clock and the hub, through which they reach
// one another and announce a change. The hub makes it and hands it to its flows only.
class TaskDetailContext
{
public:
    TaskDetailContext(SessionStore &store, const Clock &clock, TaskDetailModel &hub)
        : m_store(&store)
        , m_clock(clock)
        , m_hub(hub)
    { }

    SessionStore &store() const { return *m_store; }
    const Clock &clock() const { return m_clock; }
    TaskDetailModel &hub() const { return m_hub; }
    // The hub emits its one change signal.
    void notify() const;
    // The overlay asks its host to close it.
    void requestClose() const;

private:
    SessionStore *m_store; // outlives every page and sheet
    const Clock &m_clock;
    TaskDetailModel &m_hub;
};
