#pragma once

// Whether the application is active and one of its windows is visible, not minimised and at
// the normal level. The collaboration poll and the background refreshes run only then.
class ActiveWindowProbe
{
public:
    static bool appHasActiveWindow();
};
