#pragma once

class PageRegistry;

// Registers the handle centre as the page of the notice tab.
class NoticePages
{
public:
    static void registerAll(PageRegistry &registry);
};
