#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The trash: its read, moving a task into it and clearing completed tasks away into it. A
// service without the trash capability does not know these paths.
class TrashRoutes
{
public:
    static void install(LocalService &service);

    // Every kind of trashed record: tasks and what the other areas keep in their trash.
    static LocalReply trash(const LocalCall &call);
    // A live or archived task moves to the trash and leaves the sync's "aliveIds".
    static LocalReply trashTask(const LocalCall &call);
    // {"taskIds": [...]}: those of them that are completed move to the trash; others stay.
    static LocalReply deleteCompleted(const LocalCall &call);
};
