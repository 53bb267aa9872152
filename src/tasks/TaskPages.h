#pragma once

class PageRegistry;

// The task centre page and the new-task sheet, added to the main window's registry.
class TaskPages
{
public:
    static void registerAll(PageRegistry &registry);
};
