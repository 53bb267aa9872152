#pragma once

class PageRegistry;

// Registers the task detail as the host of the main window's task-detail sheets.
class TaskDetailSheets
{
public:
    static void registerAll(PageRegistry &registry);
};
