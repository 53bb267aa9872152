#pragma once

class PageRegistry;

// The finance library's page, as the main window registers it.
class FinancePages
{
public:
    static void registerAll(PageRegistry &registry);
};
