#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The reads that keep a session fresh: app/me, app/collab, app/people, app/tasks, app/projects.
class ReadRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply me(const LocalCall &call);
    static LocalReply collab(const LocalCall &call);
    static LocalReply people(const LocalCall &call);
    // With "since": the tasks changed after that cursor, in one answer. Without: every task,
    // in pages of the state's page size linked by "pageToken".
    static LocalReply tasks(const LocalCall &call);
    // "compact" and "related" are accepted and change nothing: every answer carries all figures.
    static LocalReply projects(const LocalCall &call);
};
