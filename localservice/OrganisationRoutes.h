#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The organisation: company, join code and invitations, departments, staff, leave preview.
// Reads are open to every member; writes need a super admin or the right to edit "hr".
class OrganisationRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply company(const LocalCall &call);
    static LocalReply renameCompany(const LocalCall &call);
    // Without a "phone": a new join code. With one: an invitation of that phone.
    static LocalReply invite(const LocalCall &call);
    static LocalReply revokeInvite(const LocalCall &call);
    static LocalReply createDepartment(const LocalCall &call);
    static LocalReply updateDepartment(const LocalCall &call);
    // Refused while members or sub-departments remain.
    static LocalReply deleteDepartment(const LocalCall &call);
    static LocalReply staff(const LocalCall &call);
    static LocalReply leavePreview(const LocalCall &call);

    // A member's staff record as the service sends it.
    static QJsonObject staffRecord(const QJsonObject &member);
};
