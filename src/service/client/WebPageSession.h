#pragma once

class QNetworkAccessManager;

// The network manager of web pages read outside the business API (legal documents): it carries
// no token, keeps no cache and follows redirects only within the same origin.
class WebPageSession
{
public:
    static QNetworkAccessManager *shared();
};
