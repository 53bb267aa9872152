#pragma once

#include "LocalReply.h"

class LocalService;
struct LocalCall;

// The web pages the client shows: the captcha page before an SMS code and the online terms and
// privacy policy.
class PageRoutes
{
public:
    // The token the local captcha page hands back.
    static inline const QString captchaToken = QStringLiteral("local-captcha-pass");

    static void install(LocalService &service);

    static LocalReply captcha(const LocalCall &call);
    static LocalReply legal(const LocalCall &call);
};
