#pragma once

#include "CancelToken.h"
#include "LegalPage.h"

#include <QUrl>

#include <QCoro/QCoroTask>

// The one exchange that loads an online legal page: the web page session (no token, no cache,
// redirects only within the same origin), a time limit and a cap on bytes; the answer is checked
// as LegalPage reads it.
class LegalPageRequest
{
public:
    static constexpr int timeoutMilliseconds = 25000;

    // Throws PolicyReadError on any failure, a cancelled load included.
    static QCoro::Task<LegalPage> fetch(QUrl url, CancelToken cancel);
};
