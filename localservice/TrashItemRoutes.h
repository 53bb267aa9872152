#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// Taking items out of the trash again: restoring one, deleting one for good, purging all. The
// restore answers also without the trash capability; the deletions need it.
class TrashItemRoutes
{
public:
    static void install(LocalService &service);

    // POST app/trash/<id>/restore: a task goes back to the live list, a customer, project,
    // finance record or published video back where it came from.
    static LocalReply restore(const LocalCall &call);
    // DELETE app/trash/<id>: removes the item for good.
    static LocalReply remove(const LocalCall &call);
    // POST app/trash/purge: removes every item for good.
    static LocalReply purge(const LocalCall &call);
};
