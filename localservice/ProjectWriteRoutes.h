#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// Project writes, the option catalogue, published videos and customers.
class ProjectWriteRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply createProject(const LocalCall &call);
    // A stale "expectedVersion" (or "version") is refused with 409.
    static LocalReply updateProject(const LocalCall &call);
    static LocalReply trashProject(const LocalCall &call);
    // Adds an option ("name", no "id"), renames or disables one ("id"); a stale "revision"
    // is refused with 409.
    static LocalReply saveProjectOptions(const LocalCall &call);
    // "projectId" and "gift" ("是"/"否", "true"/"false", "1"/"0") filter the list.
    static LocalReply videos(const LocalCall &call);
    static LocalReply customers(const LocalCall &call);
    static LocalReply createCustomer(const LocalCall &call);
    static LocalReply updateCustomer(const LocalCall &call);
    static LocalReply trashCustomer(const LocalCall &call);
};
