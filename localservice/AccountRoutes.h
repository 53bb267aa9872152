#pragma once

#include "LocalReply.h"

#include <QJsonObject>
#include <QList>

class LocalService;
class ServiceState;
struct LocalCall;

// Account-level writes: profile and e-mail, fault reports, the push device of the signed-in
// account and deleting the account.
class AccountRoutes
{
public:
    static void install(LocalService &service);

    // The organisations the member must settle before deleting the account: the studio, while
    // the member is its only super admin. Each with "orgId", "orgName", "memberCount",
    // "canDissolve", "revision" and the other current members as "candidates".
    static QList<QJsonObject> deletionRequirements(const ServiceState &state,
                                                   const QString &memberId);

    static LocalReply registerPushDevice(const LocalCall &call);
    // PATCH app/me: {"personName", "avatarUrl"} changes the profile; {"email", "code",
    // "oldEmail", "oldCode"} moves the account to another address. Answers {"viewer"}.
    static LocalReply updateMe(const LocalCall &call);
    // POST app/auth/profile-email/code {"purpose": "old"|"new", "email", "oldCode"}.
    static LocalReply profileEmailCode(const LocalCall &call);
    // POST app/fault-reports: one report per "reportId"; a repeated id is accepted again.
    static LocalReply faultReport(const LocalCall &call);
    // GET app/account/deletion-plan: {"requirements": [...]}.
    static LocalReply deletionPlan(const LocalCall &call);
    // DELETE app/account: only when nothing must be settled.
    static LocalReply deleteAccount(const LocalCall &call);
    // POST app/account/delete: {"confirmed": true, "choices": [...]}, one choice per requirement.
    static LocalReply deleteAccountWithChoices(const LocalCall &call);
};
