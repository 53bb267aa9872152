#pragma once

class PageRegistry;

// The pages and sheets the main window shows, one registration line per page library.
class ShellPages
{
public:
    static void registerAll(PageRegistry &registry);
    // Filled by registerAll once, on first use.
    static const PageRegistry &registry();
};
