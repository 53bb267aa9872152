#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The captcha of the SMS code request, as a plain page: one button that navigates to the result
// address with a fresh token in its fragment. Any non-empty token passes the code request.
class CaptchaRoutes
{
public:
    static void install(LocalService &service);

    // GET app/auth/captcha
    static LocalReply page(const LocalCall &call);
    // GET app/auth/captcha/result: only reached when the client lets the navigation through.
    static LocalReply result(const LocalCall &call);
};
