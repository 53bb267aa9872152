#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// Sign-in, registration and organisation set-up under app/auth/. Sign-in steps open a new
// session with a random token; "app/auth/logout" ends the session of its bearer token.
class AuthRoutes
{
public:
    static void install(LocalService &service);

    static LocalReply login(const LocalCall &call);
    static LocalReply logout(const LocalCall &call);
    static LocalReply phoneLookup(const LocalCall &call);
    static LocalReply phoneCode(const LocalCall &call);
    static LocalReply phoneLogin(const LocalCall &call);
    static LocalReply phoneBind(const LocalCall &call);
    static LocalReply phonePassword(const LocalCall &call);
    static LocalReply phonePasswordSet(const LocalCall &call);
    static LocalReply phoneChangeCheck(const LocalCall &call);
    static LocalReply phoneChange(const LocalCall &call);
    static LocalReply emailLookup(const LocalCall &call);
    static LocalReply emailCode(const LocalCall &call);
    static LocalReply profileEmailCheck(const LocalCall &call);
    static LocalReply registerAccount(const LocalCall &call);
    static LocalReply createOrganisation(const LocalCall &call);
    static LocalReply joinOffers(const LocalCall &call);
    static LocalReply join(const LocalCall &call);
};
