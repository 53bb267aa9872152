#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// Changing a member and handing over a leaving member's work. Both need a super admin or the
// "hr" edit right.
class StaffRoutes
{
public:
    static void install(LocalService &service);

    // PATCH app/staff/<id>: "title", "departmentId" (null: none), and optionally "allowed",
    // "loginEmail" and "permissions". Answers the member record.
    static LocalReply update(const LocalCall &call);
    // POST app/staff/<id>/leave: the member's open tasks and produced projects go to the ids of
    // "taskAssignees" and "projectProducers", else to "assigneeId"; then the member leaves.
    static LocalReply leave(const LocalCall &call);
};
