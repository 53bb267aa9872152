#include "ServiceBaseURL.h"

#include <QCoreApplication>
#include <QHostAddress>

QString ServiceBaseURL::buildDefault()
{
    return QStringLiteral(KELVRA_DEFAULT_SERVICE_URL);
}

std::optional<QUrl> ServiceBaseURL::resolve(const QStringList &arguments,
                                            const QString &environmentValue)
{
    QString chosen = buildDefault();
    if (!environmentValue.trimmed().isEmpty())
        chosen = environmentValue.trimmed();
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--service-url") && i + 1 < arguments.size())
            chosen = arguments.at(i + 1);
        else if (argument.startsWith(QLatin1String("--service-url=")))
            chosen = argument.mid(int(qstrlen("--service-url=")));
    }
    const QUrl url(chosen.trimmed(), QUrl::StrictMode);
    if (!isAcceptable(url))
        return std::nullopt;
    return url;
}

std::optional<QUrl> ServiceBaseURL::fromApplication()
{
    return resolve(QCoreApplication::arguments(), qEnvironmentVariable("KELVRA_SERVICE_URL"));
}

bool ServiceBaseURL::isAcceptable(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString ServiceBaseURL::origin(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    int defaultPort = -1;
    if (scheme == QLatin1String("https"))
        defaultPort = 443;
    else if (scheme == QLatin1String("http"))
        defaultPort = 80;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    origin.setPort(url.port(defaultPort));
    return origin.toString(QUrl::FullyEncoded);
}
