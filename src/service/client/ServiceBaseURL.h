#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

// Where the business service lives: the build's default, overridden by the
// KELVRA_SERVICE_URL environment variable and then by the --service-url option.
class ServiceBaseURL
{
public:
    static QString buildDefault();
    // The chosen URL, or nothing when it is not acceptable.
    static std::optional<QUrl> resolve(const QStringList &arguments,
                                       const QString &environmentValue);
    static std::optional<QUrl> fromApplication();
    // https with a host and no path, or any scheme-http(s) loopback address.
    static bool isAcceptable(const QUrl &url);
    // Scheme, host and port (the scheme's own when none is given), as "https://host:443": what
    // a saved session is bound to.
    static QString origin(const QUrl &url);
};
