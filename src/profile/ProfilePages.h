#pragma once

class PageRegistry;

// The profile library's page, as the main window registers it.
class ProfilePages
{
public:
    static void registerAll(PageRegistry &registry);
};
