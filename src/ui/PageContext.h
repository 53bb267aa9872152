#pragma once

#include <functional>

class Clock;
class Scheduler;
class SessionStore;
class SheetStack;
struct TodayTask;

// What the main window hands every page it makes: the store, the clock and the timers, the sheet
// stack and the actions all pages share.
struct PageContext
{
    SessionStore *store = nullptr;
    const Clock *clock = nullptr;
    // Timers of the pages' polls; the system's in the program.
    Scheduler *scheduler = nullptr;
    SheetStack *sheets = nullptr;
    // Opens the task-detail sheet; the flag says whether it offers restoring the task.
    std::function<void(const TodayTask &task, bool allowsRestore)> openTask;
    // A page holds the sidebar still while it saves: true disables it until false.
    std::function<void(bool busy)> setSidebarBusy;
};
