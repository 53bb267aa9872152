#pragma once

#include "SystemRequirement.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// What the updater is built with: the feed and its key, the certificates it trusts beside the
// system's, its time-out, the running program's path and the hand-over that relaunches it.
struct UpdaterConfiguration
{
    // Releases the single-instance name, starts `program` with `arguments` (no shell) and quits;
    // false when the start failed (the name is then held again and nothing quits).
    using Relaunch = std::function<bool(const QString &program, const QStringList &arguments)>;

    QUrl feedUrl;
    QString publicKey; // 44 characters of standard Base64
    QList<QSslCertificate> trustedCertificates;
    int feedTimeoutMs = 25000;
    QString executablePath;
    SystemRequirement::Sources system;
    Relaunch relaunch;

    // The build's settings: its update host and key, this program's path, no relaunch.
    static UpdaterConfiguration fromBuild();
};
