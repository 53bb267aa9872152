#pragma once

class PageRegistry;

// The home page, added to the main window's registry.
class HomePages
{
public:
    static void registerAll(PageRegistry &registry);
};
