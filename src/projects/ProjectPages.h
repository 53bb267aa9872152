#pragma once

class PageRegistry;

// The projects library's page and sheets, as the main window registers them.
class ProjectPages
{
public:
    static void registerAll(PageRegistry &registry);
};
