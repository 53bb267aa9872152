#pragma once

#include <functional>

class Clock;
class SessionStore;
class SheetStack;
struct TodayTask;

// What the main window hands every page it makes: the store, the clock, the sheet stack and
// the actions all pages share.
struct PageContext
{
    SessionStore *store = nullptr;
    const Clock *clock = nullptr;
    SheetStack *sheets = nullptr;
    // Opens the task-detail sheet; the flag says whether it offers restoring the task.
    std::function<void(const TodayTask &task, bool allowsRestore)> openTask;
};
