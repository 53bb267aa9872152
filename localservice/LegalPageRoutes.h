#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The online terms and privacy policy, in the page format the client reads: one <small> line
// and sections of one heading and one paragraph.
class LegalPageRoutes
{
public:
    static void install(LocalService &service);

    // GET legal/terms and legal/privacy
    static LocalReply legal(const LocalCall &call);
};
