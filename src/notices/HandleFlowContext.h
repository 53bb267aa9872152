#pragma once

#include <QPointer>

#include <functional>

class Clock;
class HandleDispatchFlow;
class HandleDraftFlow;
class HandleListFlow;
class HandleReviewFlow;
class HandleTerminationFlow;
class NoticeBoard;
class SessionStore;
struct TodayTask;

// What the handle centre's flows share: the store, the clock, the board, the page's change
// signal and each other. The page model makes it and hands it to its flows only.
struct HandleFlowContext
{
    QPointer<SessionStore> store;
    const Clock *clock = nullptr;
    NoticeBoard *board = nullptr;
    // Emits the page's change signal once.
    std::function<void()> changed;

    HandleListFlow *list = nullptr;
    HandleDraftFlow *drafts = nullptr;
    HandleReviewFlow *reviews = nullptr;
    HandleDispatchFlow *dispatch = nullptr;
    HandleTerminationFlow *terminations = nullptr;

    // The store's copy of the task, by server id and then by plain id; else the task itself.
    TodayTask liveTask(const TodayTask &task) const;
};
