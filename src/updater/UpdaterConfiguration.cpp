/*
 * Assembles the updater's settings from build-time macros and the running program's path, leaving
 * the remaining fields at their defaults.
 */
#include "UpdaterConfiguration.h"

#include "MacReleaseCheck.h"

#include <QCoreApplication>

UpdaterConfiguration UpdaterConfiguration::fromBuild()
{
    UpdaterConfiguration configuration;
    QUrl feed;
    feed.setScheme(QStringLiteral("https"));
    feed.setAuthority(QStringLiteral(KELVRA_UPDATE_HOST));
    feed.setPath(QLatin1String(MacReleaseCheck::releaseDirectory) + QLatin1String("/latest.json"));
    configuration.feedUrl = feed;
    configuration.publicKey = QStringLiteral(KELVRA_UPDATE_PUBLIC_KEY);
    // Needs a live QCoreApplication; without one Qt warns and the path is empty.
    configuration.executablePath = QCoreApplication::applicationFilePath();
    return configuration;
}
