#pragma once

#include "CancelToken.h"
#include "LegalPage.h"

#include <QByteArray>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

// The one exchange that loads an online legal page: the web page session (no token, no cache,
// redirects only within the same origin), a time limit and a cap on bytes; the answer is checked
// here, then read as LegalPage reads it.
class LegalPageRequest
{
public:
    static constexpr int timeoutMilliseconds = 25000;
    static constexpr qsizetype maximumBytes = 1024 * 1024;

    // Throws PolicyReadError on any failure, a cancelled load included.
    static QCoro::Task<LegalPage> fetch(QUrl url, CancelToken cancel);
    // Checks an answer in order: status 200, at most 1 MiB, the final address on the requested
    // scheme and host, UTF-8 text, a page that parses. Throws PolicyReadError.
    static LegalPage readAnswer(std::optional<int> status, const QByteArray &body,
                                const QUrl &finalURL, const QUrl &requestedURL);
    // The legal-page base URL: the build's setting, or KELVRA_LEGAL_PAGE_URL when acceptable.
    static QUrl baseURL();
    static QUrl pageURL(const QUrl &base, const QString &policyRawValue);
};
